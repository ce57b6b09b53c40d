// The folder every run in a window records itself into, and its rotation: the
// newest replays and the best one stay, older ones go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

inline constexpr std::size_t kReplaysKept = 50;
inline constexpr char kReplayExtension[] = ".tsreplay";

// $XDG_DATA_HOME/trishot/replays, else $HOME/.local/share/trishot/replays;
// "" when neither variable is set.
std::string DefaultReplayFolder();

// "trishot_2026-12-16_02-20-33_score-1230.tsreplay": the local start time and
// the run's best score; sorting the names sorts the runs by time.
std::string ReplayFileName(std::time_t startedAt, std::int64_t bestScore);

// A name in `folder` not taken yet: ReplayFileName, with "-2", "-3"... before
// the extension when two runs started in the same second.
std::string FreeReplayPath(const std::string& folder, std::time_t startedAt,
                           std::int64_t bestScore);

// Removes the replays (files named like ours; nothing else is touched) beyond
// the `keep` newest, keeping the best-scoring one as well (the newest of a
// tie). Returns the paths removed; `error` names the first that could not be.
std::vector<std::string> RotateReplayFolder(const std::string& folder, std::size_t keep,
                                            std::string& error);
