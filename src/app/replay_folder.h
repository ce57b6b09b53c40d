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
// A recording's part file, while its run goes on: "<name>.tsreplay.part".
inline constexpr char kPartExtension[] = ".part";
// Before the extension of a replay finished from the part file of a run that died.
inline constexpr char kCutSuffix[] = "_cut";
// Before the extension (and before "_cut") of a practice run: it is kept and
// rotated like any run, but never chosen as the folder's best.
inline constexpr char kPracticeSuffix[] = "_practice";

// $XDG_DATA_HOME/trishot/replays, else $HOME/.local/share/trishot/replays;
// "" when neither variable is set.
std::string DefaultReplayFolder();

// "trishot_2026-12-16_02-20-33_score-1230.tsreplay": the local start time and
// the run's best score; sorting the names sorts the runs by time. `suffix`
// (kCutSuffix) goes before the extension.
std::string ReplayFileName(std::time_t startedAt, std::int64_t bestScore,
                           const std::string& suffix = "");

// A name in `folder` not taken yet: ReplayFileName, with "-2", "-3"... before
// the extension when two runs started in the same second.
std::string FreeReplayPath(const std::string& folder, std::time_t startedAt, std::int64_t bestScore,
                           const std::string& suffix = "");

// The part file a run started at `startedAt` records into while it plays:
// "trishot_2026-12-16_02-20-33.tsreplay.part" (the score is not known yet),
// with "-2"... when that name, or its replay, is taken.
std::string FreePartPath(const std::string& folder, std::time_t startedAt);

// The part files in `folder`: exactly FreePartPath's names. The atomic file
// writer's temporaries ("<target>.part<pid>-<n>") never match.
std::vector<std::string> ListPartFiles(const std::string& folder);

// Removes the replays (files named like ours, cut ones too; nothing else,
// part files included, is touched) beyond
// the `keep` newest, keeping the best-scoring one as well (the newest of a
// tie; never a practice run). Returns the paths removed; `error` names the first that could not be.
std::vector<std::string> RotateReplayFolder(const std::string& folder, std::size_t keep,
                                            std::string& error);
