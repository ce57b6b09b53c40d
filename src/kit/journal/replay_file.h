// The replay file: a journal written field by field, its body deflated, the
// whole file under a CRC-32. The layout is described in docs/replay-format.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/journal/byte_codec.h"
#include "kit/journal/journal.h"

inline constexpr char kReplayMagic[8] = {'T', 'R', 'S', 'R', 'E', 'P', 'L', 'Y'};
// Version 2 adds one field, whether the run was cut short; a whole run is
// still written as version 1, so its file is what it always was.
inline constexpr std::uint16_t kReplayFormatVersion = 1;
inline constexpr std::uint16_t kCutReplayFormatVersion = 2;
// Version 3 adds the practice fields (a takeover's source, a return to a
// mark) after version 2's; only a practice run is written so.
inline constexpr std::uint16_t kPracticeReplayFormatVersion = 3;
// The longest source file name a header keeps.
inline constexpr std::size_t kMaxSourceName = 255;

enum class ReplayProblem {
    kUnreadable,     // cannot be opened or read
    kNotAReplay,     // wrong magic word
    kTruncated,      // shorter than it says it is
    kUnknownFormat,  // a format version this build cannot read
    kDamaged,        // checksum or contents wrong
    kOtherGame,      // made by another version of the game
};

struct ReplayError {
    ReplayProblem problem;
    std::string message;  // why, in words, without the file name
};

std::vector<std::uint8_t> EncodeReplay(const Journal& journal);

// The practice fields of a version 3 header (and of a practice run's part
// file start); a reader that fails says why through `in`.
void WritePracticeFields(ByteWriter& out, const JournalHeader& header);
void ReadPracticeFields(ByteReader& in, JournalHeader& header);

// A file's CRC-32 and length, as a practice header names its source.
std::uint32_t ReplayFileSum(const std::vector<std::uint8_t>& bytes);

// The two halves of EncodeReplay, apart so tests can wrap any body (damaged
// ones included) in a file whose envelope and checksum are right.
std::vector<std::uint8_t> EncodeJournalBody(const Journal& journal);
std::vector<std::uint8_t> PackReplay(const JournalHeader& header,
                                     const std::vector<std::uint8_t>& body);

// Reads a journal body (EncodeJournalBody's layout) into `journal`'s answers;
// false with the reason in `problem` when it does not parse to exactly its end.
bool DecodeJournalBody(const std::uint8_t* data, std::size_t size, Journal& journal,
                       std::string& problem);

// The journal, or why the bytes are not a replay this build can read.
struct DecodedReplay {
    std::optional<Journal> journal;
    std::optional<ReplayError> error;
};
// A recording's part file (see recording_part.h) is read as its cut replay.
DecodedReplay DecodeReplay(const std::vector<std::uint8_t>& bytes);

// Reads and decodes a file, and refuses one made by another game version.
DecodedReplay LoadReplay(const std::string& path, const std::string& gameVersion);

// Writes the file whole (see WriteFileAtomically: a reader never sees half of
// it); false with the reason on failure.
bool SaveReplay(const std::string& path, const Journal& journal, std::string& error);
