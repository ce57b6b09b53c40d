// A recording's part file: the journal of a run still going, written in
// chunks as it plays, so a run that dies leaves a replay up to its last whole
// chunk. Each chunk is framed by its length and a CRC-32, so a chunk torn by
// the crash or damaged later ends the usable part there and is never read as
// data. The layout is described in docs/replay-format.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/journal/journal.h"
#include "kit/journal/replay_file.h"

inline constexpr char kPartMagic[8] = {'T', 'R', 'S', 'R', 'P', 'A', 'R', 'T'};
inline constexpr std::uint16_t kPartFormatVersion = 1;
// Magic word and version.
inline constexpr std::size_t kPartPreambleBytes = sizeof kPartMagic + 2;
// A chunk's length and checksum before its payload.
inline constexpr std::size_t kChunkFrameBytes = 8;

// What one chunk adds: the answers given since the chunk before (clock
// readings, runs, and the checkpoints taken, with their field names), and
// where the run stood after its last whole iteration.
struct PartChunk {
    std::uint64_t iterations = 0;
    RunSummary summary;
    std::int64_t bestScore = 0;
    Journal answers;  // its header is not written
};

// The preamble and the first chunk, which holds what is known at the start.
std::vector<std::uint8_t> EncodePartStart(const JournalHeader& header);
// One framed chunk, appended after the start.
std::vector<std::uint8_t> EncodePartChunk(const PartChunk& chunk);

// What a part file holds up to its last whole chunk.
struct RecoveredPart {
    // The cut replay (header.cutShort set), when the start and at least one
    // chunk of answers are whole.
    std::optional<Journal> journal;
    std::size_t chunks = 0;  // whole chunks of answers kept
    // Why the reading stopped before the file's end ("" when every byte was
    // part of a whole chunk); or, without a journal, why there is none.
    std::string stoppedBecause;
};
RecoveredPart RecoverPart(const std::vector<std::uint8_t>& bytes);

bool IsRecordingPart(const std::vector<std::uint8_t>& bytes);
// RecoverPart as a replay: its cut journal, or status 2's reason.
DecodedReplay DecodeRecordingPart(const std::vector<std::uint8_t>& bytes);
