/*
 * Checks the two texts the page makes from numbers, a run's length and its date, against tables of
 * edge values.
 */
#include <gtest/gtest.h>

#include "scores/page/board_format.h"

TEST(BoardFormat, RunLengthInMinutesOrHours) {
    struct Case {
        long long ms;
        const char* text;
    };
    // Parts of a second are dropped, the hour appears only from 3600 seconds, and 7261 seconds
    // give 2:01:01. A negative length reads as zero.
    const Case cases[] = {
        {0, "0:00"},          {999, "0:00"},          {61'000, "1:01"},
        {3'599'999, "59:59"}, {3'600'000, "1:00:00"}, {7'261'000, "2:01:01"},
        {-5, "0:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatRunLength(c.ms), c.text) << c.ms;
}

TEST(BoardFormat, DatesInUtcToTheMinute) {
    struct Case {
        long long seconds;
        const char* text;
    };
    // Seconds are cut, not rounded: 23:59:59 stays 23:59.
    const Case cases[] = {
        {0, "1970-01-01 00:00"},
        {951'825'599, "2000-02-29 11:59"},  // a leap day
        {1'798'761'599, "2026-12-31 23:59"},
        {1'798'763'400, "2027-01-01 00:30"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatUtcMinute(c.seconds), c.text) << c.seconds;
}
