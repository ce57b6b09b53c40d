// What a verifier asks of a run before it plays it, and the bounds it plays within.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/journal/journal.h"

// Two hours of game time at 60 iterations a second.
inline constexpr std::uint64_t kMaxRunIterations = 432000;

// Whether the run was taken over from another replay or went back to a mark:
// the header says so, and the board shows it with the run.
inline bool RunIsPractice(const JournalHeader& header) {
    return header.practice;
}

// The journal, or the refusal in words (damaged, another version, too long),
// from the file's bytes and before anything is played.
struct Admission {
    std::optional<Journal> journal;
    std::string refusal;
};
Admission AdmitRun(const std::vector<std::uint8_t>& file, const std::string& boardVersion);
