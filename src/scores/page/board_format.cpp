/*
 * Turns stored numbers into the short texts of the board's table cells, with no locale or time
 * zone involved.
 */
#include "scores/page/board_format.h"

#include <chrono>
#include <cstdio>

std::string FormatRunLength(std::int64_t durationMs) {
    // Zero and negative lengths both become 0:00. The division drops the rest of a second, so
    // 65999 ms shows as 1:05 and 3725000 ms as 1:02:05.
    const std::int64_t seconds = durationMs > 0 ? durationMs / 1000 : 0;
    const long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    char text[32];
    if (h > 0) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", m, s);
    }
    return text;
}

std::string FormatUtcMinute(std::int64_t unixSeconds) {
    using namespace std::chrono;
    const sys_seconds at{seconds{unixSeconds}};
    // floor goes to the earlier day even before 1970, so the time of day is never negative: -60
    // gives 1969-12-31 23:59, where a cast towards zero would pick the wrong day.
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long long>(time.hours().count()),
                  static_cast<long long>(time.minutes().count()));
    return text;
}
