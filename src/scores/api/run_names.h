// The names a run may be shown under: 1 to 24 characters, each a letter or
// digit (ASCII), a space, '-', '_' or '.'.
#pragma once

#include <string>

inline constexpr std::size_t kMaxRunNameLength = 24;

bool IsValidRunName(const std::string& name);
