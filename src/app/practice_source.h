// The Practice page's source: the best-scoring replay in the replay folder
// that can be read and plays back (practice runs never count), and the scenes
// it reached, each with its first iteration and its time in that run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/journal/journal.h"
#include "kit/menu/menu_values.h"

struct PracticeScene {
    std::string name;             // "stage 1", "first boss"...
    std::uint64_t iteration = 0;  // the scene's first: the takeover's
};

// Re-simulates a replay and lists the scenes it reached, in their order;
// false with why ("it diverged at iteration N") when it does not play back.
using SceneSurvey = std::function<bool(const Journal& replay, std::vector<PracticeScene>& scenes,
                                       std::string& why)>;

struct PracticeSource {
    std::string path;  // empty: no replay to practise from
    Journal replay;
    std::vector<PracticeScene> scenes;
    // Better replays passed over, each named with why.
    std::vector<std::string> skipped;
};

PracticeSource FindPracticeSource(const std::string& folder, const std::string& gameVersion,
                                  const SceneSurvey& survey);

// What the Practice page shows of it.
void ShowPractice(const PracticeSource& source, MenuValues& values);

// "m:ss" of an iteration at the game's 60 iterations a second.
std::string PracticeTime(std::uint64_t iteration);
