// Replays altered the way a cheat or a broken disk would alter them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kit/journal/journal.h"

// The file decoded, changed by `change`, and encoded again with a right checksum.
std::vector<std::uint8_t> Altered(const std::vector<std::uint8_t>& file,
                                  const std::function<void(Journal&)>& change);
