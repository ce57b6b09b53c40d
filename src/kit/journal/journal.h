// A replay in memory: every answer the kit gave the game that the game could
// not have computed itself, in the order the game asked, plus checksums of the
// game's state now and then to find where a playback parts from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How the run was made; a replay plays back in either mode regardless.
enum class RecordedMode : std::uint8_t { kWindow = 0, kHeadless = 1 };

// What the game looked like when the run ended (or at a checkpoint's end).
struct RunSummary {
    std::int64_t score = 0;
    std::int32_t lives = 0;
    std::int32_t state = 0;
    bool operator==(const RunSummary&) const = default;
};

struct JournalHeader {
    std::string gameVersion;
    std::uint32_t seed = 0;
    RecordedMode mode = RecordedMode::kWindow;
    // Headless runs: the virtual display rate; 0 for a window.
    std::uint32_t refreshHz = 0;
    // Main-loop iterations the run made.
    std::uint64_t iterations = 0;
    // Seconds since 1970 (UTC) when the run started.
    std::int64_t startedAt = 0;
    RunSummary final;
    // The best score seen during the whole run (every game in it).
    std::int64_t bestScore = 0;
    // The run died and its recording was finished from its part file: the
    // journal, `iterations` and `final` end at the last whole chunk.
    bool cutShort = false;
    // The run was taken over from a replay or went back to a mark: it is kept
    // like any run but never counts as the folder's best.
    bool practice = false;
    // A takeover's source ("" for none): the replay's file name (no folder),
    // its CRC-32 and length in bytes, and the iteration the player took over.
    std::string sourceFile;
    std::uint32_t sourceCrc = 0;
    std::uint64_t sourceBytes = 0;
    std::uint64_t takeoverAt = 0;
    bool operator==(const JournalHeader&) const = default;
};

// Equal answers in a row, stored once.
struct AnswerRun {
    std::int32_t value = 0;
    std::uint64_t count = 0;
    bool operator==(const AnswerRun&) const = default;
};

// Run-length coded answers of one kind, in the order they were given.
struct AnswerRuns {
    std::vector<AnswerRun> runs;

    void Append(std::int32_t value) {
        if (!runs.empty() && runs.back().value == value) {
            ++runs.back().count;
        } else {
            runs.push_back({value, 1});
        }
    }
    std::uint64_t Total() const;
    bool operator==(const AnswerRuns&) const = default;
};

// One checksum per state field, taken after iteration `iteration`'s flip.
struct Checkpoint {
    std::uint64_t iteration = 0;
    std::vector<std::uint32_t> fieldSums;  // in the order of Journal::checkpointFields
    bool operator==(const Checkpoint&) const = default;
};

// A field of the game's state as text (its JSON form), for checksums.
struct StateField {
    std::string name;
    std::string value;
};

// Checkpoints are taken after every iteration that is a multiple of this.
inline constexpr std::uint64_t kCheckpointEvery = 600;

struct Journal {
    JournalHeader header;
    std::vector<std::int32_t> clock;  // every GetTimeMs reading
    AnswerRuns pad;                   // every GetPadInput answer
    AnswerRuns keys;                  // every IsKeyPressed answer (the game asks only Escape)
    AnswerRuns messages;              // every ProcessMessage answer (-1: window closed)
    std::vector<std::string> checkpointFields;
    std::vector<Checkpoint> checkpoints;
    bool operator==(const Journal&) const = default;
};

// A field's checksum: CRC-32 of its text.
std::uint32_t StateFieldSum(const std::string& value);

// Where a run stood at the start of an iteration: how many answers of each
// kind it had been given, so its journal can be cut back to that point.
struct JournalMark {
    std::uint64_t iteration = 0;
    std::size_t clock = 0;
    std::uint64_t pad = 0;
    std::uint64_t keys = 0;
    std::uint64_t messages = 0;
};
JournalMark MarkOf(const Journal& journal, std::uint64_t iteration);
// The journal as it was at `mark`: its answers and checkpoints up to there.
Journal JournalPrefix(const Journal& journal, const JournalMark& mark);
