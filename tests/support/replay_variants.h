// Many different files that play the same run: the replay with another
// "started at" in its header (which playback never reads), so a score board
// stores each as a run of its own (its duplicate check is the file's hash).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `count` files made from the replay at `path`; throws std::runtime_error when it
// is not a replay.
std::vector<std::vector<std::uint8_t>> ReplayVariants(const std::string& path, int count);
