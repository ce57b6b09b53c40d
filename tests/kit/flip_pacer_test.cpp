// The flip pacer driven by a simulated clock: a game loop whose presents
// behave like each kind of driver, checked on the intervals between presents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kit/sdl/timing/flip_pacer.h"

namespace {

constexpr double k60HzMs = 1000.0 / 60;

// Simulated time: sleeps wake a little late, as a real nanosleep does.
struct SimClock {
    double now = 1000.3;
    std::mt19937 random{7};
    int sleeps = 0;

    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    }
    PacerClock Clock() {
        return PacerClock{[this] { return now; },
                          [this](double ms) {
                              ++sleeps;
                              now += ms + Uniform(0.03, 0.12);
                          },
                          nullptr};
    }
};

// How a present behaves: given the clock, advances it to when it returns.
using PresentModel = std::function<void(SimClock&)>;

PresentModel TrueVsync(double hz) {
    return [hz](SimClock& sim) {
        const double period = 1000.0 / hz;
        sim.now = (std::floor((sim.now + 0.1) / period) + 1) * period;
    };
}

PresentModel Takes(double ms) {
    return [ms](SimClock& sim) { sim.now += ms; };
}

PresentModel TakesBetween(double low, double high) {
    return [low, high](SimClock& sim) { sim.now += sim.Uniform(low, high); };
}

// SDL's stand-in for vsync: a copy, then SDL_Delay up to 16 whole ticks after
// its own running mark, which resets after a second.
PresentModel SdlFixedDelay() {
    auto last = std::make_shared<long>(0);
    return [last](SimClock& sim) {
        sim.now += 2.0;
        long ticks = static_cast<long>(sim.now);
        long elapsed = ticks - *last;
        if (*last != 0 && elapsed < 16) {
            sim.now += (16 - elapsed) + sim.Uniform(0.03, 0.12);
            ticks = static_cast<long>(sim.now);
            elapsed = ticks - *last;
        }
        if (*last == 0 || elapsed > 1000) {
            *last = ticks;
        } else {
            *last += (elapsed / 16) * 16;
        }
    };
}

struct PacingCase {
    std::string name;
    double reportedHz;
    PresentModel present;
    double slowFrameMs = 0;  // the game's work in flip kSlowFrame (and early in the calibration)
    bool expectVsync = false;
    double expectedPeriodMs = k60HzMs;
};

void PrintTo(const PacingCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr int kFlips = 1200;
constexpr int kSlowFrame = 200;
constexpr int kCalibrationFlips = 29;

struct PacedRun {
    // When each present was issued: the pacer's part. (Under vsync that is
    // just after the previous one returned.)
    std::vector<double> issued;
    std::vector<double> returns;
    double calibrationStart = 0;
    int sleepsAfterWarmUp = 0;
    bool vsyncAtEnd = false;
    int aheadLeft = 0;  // units of start-up work not done
};

// What the kit does in the start-up flips' idle time (making textures,
// reading sounds): units of work while the pacer says there is room.
constexpr int kAheadUnits = 60;
constexpr double kAheadUnitMs = 3.0;
constexpr int kQuietLastFlips = 4;
constexpr double kFirstDrawingMs = 12.0;
constexpr double kDrawingMs = 1.0;

PacedRun Play(const PacingCase& c, int aheadUnits = 0) {
    SimClock sim;
    FlipPacer pacer(sim.Clock(), c.reportedHz);
    PacedRun run;
    run.calibrationStart = sim.now;
    run.aheadLeft = aheadUnits;
    for (int flip = 0; flip < kFlips; ++flip) {
        pacer.FlipAsked();
        // The kit draws the frame before the wait; the first one, into a new
        // window, is slow. The calibration counts it as part of the first flip.
        sim.now += flip == 0 ? kFirstDrawingMs : kDrawingMs;
        while (run.aheadLeft > 0 && pacer.StartUpFlipsLeft() > kQuietLastFlips &&
               pacer.TimeLeftMs() > pacer.PeriodMs() / 2) {
            sim.now += kAheadUnitMs;
            --run.aheadLeft;
        }
        if (flip == 100) run.sleepsAfterWarmUp = -sim.sleeps;
        if (flip >= kCalibrationFlips) {
            sim.now += flip == kSlowFrame && c.slowFrameMs > 0 ? c.slowFrameMs : 1.5;
        } else if (flip == 5 && !c.expectVsync) {
            // A start-up hitch early in the calibration (a slow first present,
            // the process not scheduled) is caught up: its sum does not move.
            // (Under vsync nothing can catch up: the refreshes decide.)
            sim.now += std::min(c.slowFrameMs, 100.0);
        }
        pacer.BeforePresent();
        run.issued.push_back(sim.now);
        c.present(sim);
        pacer.AfterPresent();
        run.returns.push_back(sim.now);
    }
    run.sleepsAfterWarmUp += sim.sleeps;
    run.vsyncAtEnd = pacer.VsyncInEffect();
    return run;
}

std::vector<double> Intervals(const PacedRun& run, int from, int to) {
    std::vector<double> out;
    for (int i = std::max(from, 1); i < to; ++i) out.push_back(run.issued[i] - run.issued[i - 1]);
    return out;
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * (values.size() - 1))];
}

class FlipPacerTable : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FlipPacerTable, PresentsComeAtTheRefreshPeriodWithNoBurstAfterAHitch) {
    const PacingCase& c = GetParam();
    const PacedRun run = Play(c);
    const double period = c.expectedPeriodMs;
    EXPECT_EQ(run.vsyncAtEnd, c.expectVsync);
    if (c.expectVsync) {
        EXPECT_EQ(run.sleepsAfterWarmUp, 0) << "vsync paces; the pacer must not";
    }

    // Steady play, away from the hitch.
    std::vector<double> steady = Intervals(run, 30, kSlowFrame);
    const std::vector<double> late = Intervals(run, kSlowFrame + 2, kFlips);
    steady.insert(steady.end(), late.begin(), late.end());
    EXPECT_NEAR(Percentile(steady, 0.5), period, 0.3);
    EXPECT_LE(Percentile(steady, 0.95), period + 0.83);
    EXPECT_LE(*std::max_element(steady.begin(), steady.end()), 2 * period + 0.5);
    // Not even a trial frame comes right behind the last one (the two would
    // be shown in one refresh, and the next interval would be two periods).
    EXPECT_GE(*std::min_element(steady.begin(), steady.end()), period / 3);
    // The average rate is exact.
    const double span = run.issued.back() - run.issued[kSlowFrame + 1];
    EXPECT_NEAR(span / (kFlips - kSlowFrame - 2), period, 0.05);

    // After the hitch the schedule starts again: no run of short frames.
    const std::vector<double> after = Intervals(run, kSlowFrame + 2, kSlowFrame + 12);
    EXPECT_GE(*std::min_element(after.begin(), after.end()), period - 1.0);
}

// The game's start-up calibration over the run's first flips.
void ExpectCalibrationSeesThePeriod(const PacingCase& c, const PacedRun& run) {
    // As the game measures it: whole milliseconds, 29 flips, divided by 30.
    const double sum =
        std::floor(run.returns[kCalibrationFlips - 1]) - std::floor(run.calibrationStart);
    if (c.expectVsync) {
        // Vsync decides: the first flip returns at the first refresh after its
        // drawing, whenever that falls, and 28 periods follow, as they always
        // did under vsync.
        const double firstRefreshes = std::ceil(kFirstDrawingMs / c.expectedPeriodMs);
        EXPECT_GE(sum, 28 * c.expectedPeriodMs - 1);
        EXPECT_LE(sum, (28 + firstRefreshes) * c.expectedPeriodMs + 1);
    } else {
        EXPECT_NEAR(sum / 30 / 16.67, 0.9665, 0.9665 * 0.02);
    }
}

TEST_P(FlipPacerTable, StartUpCalibrationSeesTheRefreshPeriod) {
    ExpectCalibrationSeesThePeriod(GetParam(), Play(GetParam()));
}

TEST_P(FlipPacerTable, WorkInTheStartUpsIdleTimeFindsRoomAndLeavesTheCalibrationAlone) {
    const PacingCase& c = GetParam();
    const PacedRun run = Play(c, kAheadUnits);
    ExpectCalibrationSeesThePeriod(c, run);
    // A present that waits on its own leaves the pacer nothing to give; the
    // work is then done where the game asks for it, as before.
    if (c.name != "SdlFixed16msDelay") {
        // At 144 Hz half a period holds one unit at most, after the drawing.
        EXPECT_LT(run.aheadLeft, c.expectedPeriodMs > 10 ? kAheadUnits / 2 : kAheadUnits - 10);
    }
}

TEST_P(FlipPacerTable, TheFirstPictureIsShownAsSoonAsItIsDrawnAndTheScheduleStays) {
    const PacingCase& c = GetParam();
    const PacedRun run = Play(c);
    const int first = kCalibrationFlips;
    // Drawn in 2.5 ms after the calibration's last flip returned; no wait on
    // top where the pacer paces (under vsync the refresh decides).
    if (!c.expectVsync) {
        EXPECT_LT(run.issued[first] - run.returns[first - 1], 3.5) << c.name;
    }
    if (!c.expectVsync && c.name != "SdlFixed16msDelay") {
        // The next flip is where the schedule had it: the first ask plus its periods.
        EXPECT_NEAR(run.issued[first + 1] - run.calibrationStart, (first + 2) * c.expectedPeriodMs,
                    0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PresentPatterns, FlipPacerTable,
    ::testing::Values(PacingCase{"TrueVsync60", 60, TrueVsync(60), 0, true},
                      PacingCase{"TrueVsync144", 144, TrueVsync(144), 0, true, 1000.0 / 144},
                      PacingCase{"TrueVsync60RateUnknown", 0, TrueVsync(60), 0, true},
                      PacingCase{"Present0_2ms", 0, Takes(0.2)},
                      PacingCase{"Present5ms", 0, Takes(5)},
                      PacingCase{"Present3To6ms", 0, TakesBetween(3, 6)},
                      PacingCase{"SdlFixed16msDelay", 0, SdlFixedDelay()},
                      PacingCase{"One40msFrame", 0, Takes(0.2), 40},
                      PacingCase{"One40msFrameUnderVsync", 60, TrueVsync(60), 40, true},
                      PacingCase{"Stall2s", 0, TakesBetween(3, 6), 2000},
                      PacingCase{"Stall2sUnderVsync", 60, TrueVsync(60), 2000, true}),
    [](const ::testing::TestParamInfo<PacingCase>& info) { return info.param.name; });

// The kit opens its window inside the first flip and passes the time the game
// asked: the calibration's flips still end 29 periods after that ask.
TEST(FlipPacer, AnAskPassedFromBeforeTheWindowOpenedStartsTheSchedule) {
    SimClock sim;
    FlipPacer pacer(sim.Clock(), 60);
    const double asked = sim.now;
    sim.now += 45.0;  // opening the window and its first drawing
    pacer.FlipAskedAt(asked);
    pacer.FlipAsked();  // the first ask counts; later ones change nothing
    double last = 0;
    for (int flip = 0; flip < kCalibrationFlips; ++flip) {
        sim.now += 1.0;
        pacer.BeforePresent();
        sim.now += 0.2;
        pacer.AfterPresent();
        last = sim.now;
    }
    EXPECT_NEAR(last - asked, kCalibrationFlips * k60HzMs, 0.5);
}

TEST(FlipPacer, FollowsANewRefreshRate) {
    SimClock sim;
    FlipPacer pacer(sim.Clock(), 60);
    std::vector<double> returns;
    for (int flip = 0; flip < 400; ++flip) {
        if (flip == 200) pacer.SetRefreshHz(144);
        sim.now += 1.0;
        pacer.BeforePresent();
        sim.now += 0.2;
        pacer.AfterPresent();
        returns.push_back(sim.now);
    }
    EXPECT_NEAR(pacer.PeriodMs(), 1000.0 / 144, 1e-9);
    EXPECT_NEAR((returns[399] - returns[300]) / 99, 1000.0 / 144, 0.05);
    EXPECT_NEAR((returns[199] - returns[100]) / 99, k60HzMs, 0.05);
}

TEST(FlipPacer, LeavesVsyncWhenPresentsStopBlocking) {
    SimClock sim;
    FlipPacer pacer(sim.Clock(), 60);
    const PresentModel vsync = TrueVsync(60);
    for (int flip = 0; flip < 100; ++flip) {
        sim.now += 1.0;
        pacer.BeforePresent();
        vsync(sim);
        pacer.AfterPresent();
    }
    ASSERT_TRUE(pacer.VsyncInEffect());
    std::vector<double> returns;
    for (int flip = 0; flip < 200; ++flip) {
        sim.now += 1.0;
        pacer.BeforePresent();
        sim.now += 0.5;
        pacer.AfterPresent();
        returns.push_back(sim.now);
    }
    EXPECT_FALSE(pacer.VsyncInEffect());
    EXPECT_NEAR((returns[199] - returns[100]) / 99, k60HzMs, 0.05);
}

}  // namespace

namespace {

// A GL renderer asked for vsync under Xvfb: each present waits for the server's
// timer-driven refresh, too unsteady to be recognised as vsync. The window's
// opening makes the first flips late, or on a loaded machine takes seconds
// (left out of the game's clock); the calibration still sees the period.
TEST(FlipPacer, PresentsWaitingForAnUnsteadyRefreshLeaveTheCalibrationAtThePeriod) {
    for (double openingMs : {0.0, 60.0, 170.0, 300.0, 450.0, 800.0, 2000.0}) {
        SimClock sim;
        FlipPacer pacer(sim.Clock(), 60);
        const double asked = sim.now;
        sim.now += openingMs;
        const int leftOut = pacer.StartAfterOpening(asked);
        int presented = 0;
        for (int flip = 0; flip < kCalibrationFlips; ++flip) {
            sim.now += 1.0;
            pacer.BeforePresent();
            if (!pacer.PresentSkipped()) {
                ++presented;
                const double tick = (std::floor(sim.now / k60HzMs) + 1) * k60HzMs;
                sim.now = tick + sim.Uniform(0.2, 1.5);
            }
            pacer.AfterPresent();
        }
        const double sum = std::floor(sim.now) - leftOut - std::floor(asked);
        EXPECT_NEAR(sum / 30 / 16.67, 0.9665, 0.9665 * 0.005) << openingMs << " ms to open";
        // A quick opening is caught up, so the title is not delayed by it.
        if (openingMs <= 170.0) {
            EXPECT_EQ(leftOut, 0) << openingMs;
        }
        // The quick trials are presented; what follows is not, until the first picture.
        EXPECT_LT(presented, 8) << openingMs;
    }
}

}  // namespace
