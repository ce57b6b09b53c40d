// The flip pacer across a sleep, a suspend and a clock that jumps, and when
// the display's rate changes: on a simulated pair of clocks (the monotonic one
// the pacer paces by, and one that goes on while the machine sleeps).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/sdl/timing/flip_pacer.h"

namespace {

constexpr double k60HzMs = 1000.0 / 60;

struct TwoClocks {
    double now = 5000.25;     // monotonic: stands still while asleep
    double asleep = 90000.5;  // goes on while asleep
    void Pass(double ms) {
        now += ms;
        asleep += ms;
    }
    PacerClock Clock() {
        return PacerClock{[this] { return now; }, [this](double ms) { Pass(ms + 0.05); },
                          [this] { return asleep; }};
    }
};

struct GapCase {
    std::string name;
    double monotonicJumpMs;  // what the pacer's clock does between two flips
    double asleepJumpMs;     // what the clock that counts a suspend does
    bool isGap;
};

void PrintTo(const GapCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr int kBeforeGap = 100;  // well past the start-up flips
constexpr int kAfterGap = 40;

class FlipPacerGaps : public ::testing::TestWithParam<GapCase> {};

TEST_P(FlipPacerGaps, RestartTheScheduleFromNowWithNoBurstAndNothingEarly) {
    const GapCase& c = GetParam();
    TwoClocks clocks;
    FlipPacer pacer(clocks.Clock(), 60);
    std::vector<double> issued;
    std::vector<int> gapsAt;
    double resumedAt = 0;
    for (int flip = 0; flip < kBeforeGap + kAfterGap; ++flip) {
        pacer.FlipAsked();
        clocks.Pass(1.5);  // the game's frame
        if (flip == kBeforeGap) {
            clocks.now += c.monotonicJumpMs;
            clocks.asleep += c.asleepJumpMs;
            resumedAt = clocks.now;
        }
        pacer.BeforePresent();
        issued.push_back(clocks.now);
        clocks.Pass(0.2);  // the present
        pacer.AfterPresent();
        if (pacer.TakeGap()) gapsAt.push_back(flip);
    }
    EXPECT_EQ(gapsAt, c.isGap ? std::vector<int>{kBeforeGap} : std::vector<int>{});
    EXPECT_EQ(pacer.StartUpFlipsLeft(), 0) << "the start-up's catch-up never comes back";
    if (c.isGap) {
        // The flip after the gap goes one period after it was found, not at once
        // (a clock that jumped forward would send it early) nor at the old schedule.
        EXPECT_NEAR(issued[kBeforeGap] - resumedAt, k60HzMs, 0.5);
    }
    // No burst of catch-up frames, and no frame right behind another.
    for (int i = kBeforeGap + 1; i < kBeforeGap + kAfterGap; ++i) {
        EXPECT_GE(issued[i] - issued[i - 1], k60HzMs / 3) << "flip " << i;
    }
    int shortOnes = 0;
    for (int i = kBeforeGap + 1; i < kBeforeGap + kAfterGap; ++i) {
        shortOnes += issued[i] - issued[i - 1] < k60HzMs - 1.0;
    }
    EXPECT_LE(shortOnes, 1) << "at most the odd trial frame";
    // And the rate goes on exactly.
    const int last = kBeforeGap + kAfterGap - 1;
    EXPECT_NEAR((issued[last] - issued[kBeforeGap + 1]) / (last - kBeforeGap - 1), k60HzMs, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, FlipPacerGaps,
    ::testing::Values(GapCase{"Sleep1_5s", 1500, 1500, true},
                      GapCase{"Sleep60s", 60000, 60000, true},
                      GapCase{"ClockJumpsForwardAlone", 60000, 0, true},
                      GapCase{"ClockJumpsBack", -30000, 0, true},
                      GapCase{"SuspendWithTheClockStandingStill", 0, 3600000, true},
                      GapCase{"ALongFrameIsNoGap", 900, 900, false}),
    [](const ::testing::TestParamInfo<GapCase>& info) { return info.param.name; });

// The window moved to a 144 Hz display: the next flip is already at the new
// period, and the start-up flips (the game's calibration) are not run again.
TEST(FlipPacerRate, TheNextFlipTakesTheNewPeriodAndTheStartUpIsNotRedone) {
    TwoClocks clocks;
    FlipPacer pacer(clocks.Clock(), 60);
    constexpr int kChange = 200;
    constexpr double k144HzMs = 1000.0 / 144;
    std::vector<double> issued;
    for (int flip = 0; flip < kChange + 20; ++flip) {
        if (flip == kChange) pacer.SetRefreshHz(144);
        pacer.FlipAsked();
        clocks.Pass(1.0);
        pacer.BeforePresent();
        issued.push_back(clocks.now);
        clocks.Pass(0.2);
        pacer.AfterPresent();
        if (flip >= kChange) {
            EXPECT_EQ(pacer.StartUpFlipsLeft(), 0) << "flip " << flip;
        }
        EXPECT_FALSE(pacer.TakeGap());
    }
    EXPECT_NEAR(issued[kChange - 1] - issued[kChange - 2], k60HzMs, 0.5);
    // The flip after the change may be a trial (half a period early, to see
    // whether the new display waits for its refresh); its deadline, and every
    // one after, is at the new period.
    EXPECT_NEAR(issued[kChange + 1] - issued[kChange - 1], 2 * k144HzMs, 0.5);
    for (int i = kChange + 2; i < kChange + 20; ++i) {
        EXPECT_NEAR(issued[i] - issued[i - 1], k144HzMs, 0.5) << "flip " << i;
    }
}

// The kit's own pause (focus lost, the player's key): the wait is not a gap,
// and the schedule starts again from the next ask.
TEST(FlipPacerRate, AfterThePauseTheScheduleRestartsWithoutAGap) {
    TwoClocks clocks;
    FlipPacer pacer(clocks.Clock(), 60);
    for (int flip = 0; flip < 100; ++flip) {
        pacer.FlipAsked();
        clocks.Pass(1.0);
        pacer.BeforePresent();
        clocks.Pass(0.2);
        pacer.AfterPresent();
    }
    clocks.Pass(30000);
    pacer.RestartSchedule();
    pacer.FlipAsked();
    const double asked = clocks.now;
    clocks.Pass(1.0);
    pacer.BeforePresent();
    EXPECT_NEAR(clocks.now - asked, k60HzMs, 0.5);
    pacer.AfterPresent();
    EXPECT_FALSE(pacer.TakeGap());
}

}  // namespace
