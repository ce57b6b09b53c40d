// How the board writes a run's numbers: its length and its date.
#pragma once

#include <cstdint>
#include <string>

// A run's game time as h:mm:ss, or m:ss under an hour (rounded down to the second).
std::string FormatRunLength(std::int64_t durationMs);

// Seconds since 1970 as "YYYY-MM-DD HH:MM" in UTC: the same on every server.
std::string FormatUtcMinute(std::int64_t unixSeconds);
