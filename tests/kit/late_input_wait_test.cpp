// The late-input wait over the pacer's injected clock and sleep: where it puts
// the reading of input, how its margin follows late frames, the flips it must
// leave alone, and that the start-up calibration cannot tell it is there.
#include "kit/sdl/timing/late_input_wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kit/sdl/timing/flip_pacer.h"

namespace {

constexpr double k60HzMs = 1000.0 / 60;
constexpr int kStartUpFlips = 30;

// Frames whose work (pump to ready) took `workMs`, each ready well before its due.
void Feed(LateInputWait& wait, const std::vector<double>& workMs, bool vsync = false) {
    double now = 5000;
    for (double work : workMs) {
        wait.Pumped(now);
        wait.Ready(now + work, now + k60HzMs, k60HzMs, vsync);
        now += k60HzMs;
    }
}

std::vector<double> Repeat(double workMs, int count) {
    return std::vector<double>(static_cast<size_t>(count), workMs);
}

TEST(LateInputWait, ReadsInputTheMeasuredWorkAndTheMarginBeforeThePresent) {
    struct Case {
        std::string name;
        int frameDelayMs;
        std::vector<double> work;
        bool vsync;
        double periodMs;
        std::optional<double> beforeDueMs;  // the target, as time before the due present
    };
    std::vector<double> rareSlow = Repeat(2.0, 95);
    rareSlow.insert(rareSlow.end(), 5, 10.0);
    std::vector<double> oftenSlow = Repeat(2.0, 88);
    oftenSlow.insert(oftenSlow.end(), 12, 10.0);
    const double period144 = 1000.0 / 144;
    const Case cases[] = {
        // The margin has fallen to its least (1.5 ms; 3 ms under vsync).
        {"SteadyWork", kFrameDelayAuto, Repeat(3.0, 120), false, k60HzMs, 3.0 + 1.5},
        {"SteadyWorkUnderVsync", kFrameDelayAuto, Repeat(3.0, 120), true, k60HzMs, 3.0 + 3.0},
        // A high quantile: one slow frame in twenty is not the work; more are.
        {"RareSlowFrames", kFrameDelayAuto, rareSlow, false, k60HzMs, 2.0 + 1.5},
        {"OftenSlowFrames", kFrameDelayAuto, oftenSlow, false, k60HzMs, 10.0 + 1.5},
        // Too little measured yet, or too little room: no wait.
        {"FewFramesMeasured", kFrameDelayAuto, Repeat(3.0, 20), false, k60HzMs, std::nullopt},
        {"WorkFillsThePeriod", kFrameDelayAuto, Repeat(15.0, 120), false, k60HzMs, std::nullopt},
        {"Off", kFrameDelayOff, Repeat(3.0, 120), false, k60HzMs, std::nullopt},
        // A fixed delay after the last present, whatever the work; never the whole period.
        {"Fixed8ms", 8, Repeat(3.0, 120), false, k60HzMs, k60HzMs - 8},
        {"Fixed8msNothingMeasured", 8, {}, false, k60HzMs, k60HzMs - 8},
        {"Fixed15msAt144Hz", 15, Repeat(3.0, 120), false, period144, 1.0},
    };
    for (const Case& c : cases) {
        LateInputWait wait(c.frameDelayMs);
        Feed(wait, c.work, c.vsync);
        const double due = 90000.0;
        const std::optional<double> target = wait.TargetMs(due, c.periodMs, c.vsync);
        ASSERT_EQ(target.has_value(), c.beforeDueMs.has_value()) << c.name;
        if (target) {
            EXPECT_NEAR(due - *target, *c.beforeDueMs, 1e-9) << c.name;
        }
    }
}

TEST(LateInputWait, TheMarginRisesAtOnceAfterALateFrameAndFallsSlowly) {
    LateInputWait wait(kFrameDelayAuto);
    Feed(wait, Repeat(3.0, 120));
    const double least = wait.MarginMs();
    EXPECT_DOUBLE_EQ(least, 1.5);

    // Ready 1 ms after its due: more than double at once.
    wait.Pumped(10000);
    wait.Ready(10004, 10003, k60HzMs, false);
    const double risen = wait.MarginMs();
    EXPECT_GE(risen, 2 * least + 1.0);
    // A second of frames on time later it is still well up; some seconds, back down.
    Feed(wait, Repeat(3.0, 60));
    EXPECT_GT(wait.MarginMs(), risen - 1.0);
    EXPECT_LT(wait.MarginMs(), risen);
    Feed(wait, Repeat(3.0, 600));
    EXPECT_DOUBLE_EQ(wait.MarginMs(), least);

    // Late after late, it stops at half a period: a wait is still worth having.
    for (int i = 0; i < 10; ++i) {
        wait.Pumped(20000);
        wait.Ready(20010, 20003, k60HzMs, false);
    }
    EXPECT_DOUBLE_EQ(wait.MarginMs(), k60HzMs / 2);

    // Under vsync a missed refresh counts as late, from the larger least margin.
    LateInputWait vsync(kFrameDelayAuto);
    Feed(vsync, Repeat(3.0, 120), true);
    vsync.MissedRefresh(k60HzMs, true);
    EXPECT_GE(vsync.MarginMs(), 2 * 3.0);
}

TEST(LateInputWait, AStallIsNoEvidence) {
    LateInputWait wait(kFrameDelayAuto);
    Feed(wait, Repeat(3.0, 120));
    const double margin = wait.MarginMs();
    // A pause entered from this pump: its whole length looks like work.
    wait.Pumped(10000);
    wait.Ready(12000, 10003, k60HzMs, false);
    EXPECT_DOUBLE_EQ(wait.MarginMs(), margin);
    EXPECT_DOUBLE_EQ(wait.WorkMs(), 3.0);
}

// A game loop over the pacer on a simulated clock whose sleeps wake a little late.
struct Sim {
    double now = 1000.3;
    std::mt19937 random{11};
    bool inInputWait = false;
    int inputWaitSleeps = 0;

    PacerClock Clock() {
        return PacerClock{[this] { return now; },
                          [this](double ms) {
                              if (inInputWait) ++inputWaitSleeps;
                              now +=
                                  ms + std::uniform_real_distribution<double>(0.03, 0.12)(random);
                          },
                          nullptr};
    }
};

enum class Present { kTakes0_5ms, kVsync60 };

struct LoopRun {
    std::vector<double> returns;    // when each present returned
    std::vector<double> issued;     // when each present was issued
    std::vector<double> inputRead;  // when each flip's input was read (after the wait)
    std::vector<bool> waited;       // whether the wait slept before the flip
};

// Every flip reads input first, the calibration's too (the kit's calibration
// flips never do: the pacer must hold even if they did). `shown(flip)` false
// stands for a paused iteration or a flip the fast-forward skips.
LoopRun Loop(int frameDelayMs, Present present, int flips, double workMs = 3.0,
             bool (*shown)(int) = nullptr) {
    Sim sim;
    FlipPacer pacer(sim.Clock(), 60, frameDelayMs);
    LoopRun run;
    for (int flip = 0; flip < flips; ++flip) {
        const int before = sim.inputWaitSleeps;
        sim.inInputWait = true;
        pacer.BeforeInput(shown == nullptr || shown(flip));
        sim.inInputWait = false;
        run.waited.push_back(sim.inputWaitSleeps != before);
        run.inputRead.push_back(sim.now);
        pacer.FlipAsked();
        sim.now += workMs;
        pacer.BeforePresent();
        run.issued.push_back(sim.now);
        if (present == Present::kVsync60) {
            sim.now = (std::floor((sim.now + 0.1) / k60HzMs) + 1) * k60HzMs;
        } else {
            sim.now += 0.5;
        }
        pacer.AfterPresent();
        run.returns.push_back(sim.now);
    }
    return run;
}

TEST(LateInputWait, NeverInTheStartUpsFlipsTrialFlipsOrFlipsNotShown) {
    for (const auto& [present, frameDelayMs] :
         {std::pair{Present::kTakes0_5ms, kFrameDelayAuto},
          std::pair{Present::kVsync60, kFrameDelayAuto}, std::pair{Present::kTakes0_5ms, 8},
          std::pair{Present::kVsync60, 8}}) {
        const LoopRun run = Loop(frameDelayMs, present, 600);
        for (int flip = 0; flip < kStartUpFlips; ++flip) EXPECT_FALSE(run.waited[flip]) << flip;
        int waits = 0;
        for (int flip = kStartUpFlips + 1; flip < 600; ++flip) {
            if (run.waited[flip]) {
                ++waits;
                continue;
            }
            // Apart from the first frames measured, only a trial flip reads at
            // once; it is presented early, half a period after the last.
            if (flip < 2 * kStartUpFlips + 2) continue;
            EXPECT_EQ(present, Present::kTakes0_5ms) << "under vsync there are no trials";
            EXPECT_LT(run.issued[flip] - run.returns[flip - 1], k60HzMs * 0.6) << flip;
        }
        EXPECT_GT(waits, 500);
    }
    const LoopRun notShown = Loop(kFrameDelayAuto, Present::kTakes0_5ms, 600, 3.0,
                                  [](int flip) { return flip < 200 || flip >= 400; });
    for (int flip = 200; flip < 400; ++flip) EXPECT_FALSE(notShown.waited[flip]) << flip;
    EXPECT_TRUE(notShown.waited[450]);
}

TEST(LateInputWait, InputIsReadJustBeforeThePresentAndThePresentsDoNotMove) {
    for (Present present : {Present::kTakes0_5ms, Present::kVsync60}) {
        const bool vsync = present == Present::kVsync60;
        const LoopRun on = Loop(kFrameDelayAuto, present, 600);
        const LoopRun off = Loop(kFrameDelayOff, present, 600);
        // From reading the input to the present's return (the picture shown).
        std::vector<double> onAge, offAge;
        for (int flip = 100; flip < 600; ++flip) {
            onAge.push_back(on.returns[flip] - on.inputRead[flip]);
            offAge.push_back(off.returns[flip] - off.inputRead[flip]);
        }
        std::sort(onAge.begin(), onAge.end());
        std::sort(offAge.begin(), offAge.end());
        // Off: read right after the last present, a period before the next.
        EXPECT_GT(offAge[offAge.size() / 2], k60HzMs - 1.0);
        // On: the work (3 ms), the margin (1.5 ms; 3 ms under vsync) and the present.
        const double expected = 3.0 + (vsync ? 3.0 : 1.5 + 0.5);
        EXPECT_NEAR(onAge[onAge.size() / 2], expected, 0.5);
        // Not one frame late: every present returns when it does without the wait.
        for (int flip = 100; flip < 600; ++flip) {
            EXPECT_NEAR(on.returns[flip], off.returns[flip], vsync ? 1e-6 : 0.3) << flip;
        }
    }
}

TEST(LateInputWait, TheCalibrationsFlipsAreTheSameWithTheWaitOnOrOff) {
    for (Present present : {Present::kTakes0_5ms, Present::kVsync60}) {
        const LoopRun off = Loop(kFrameDelayOff, present, kStartUpFlips + 1);
        for (int frameDelayMs : {kFrameDelayAuto, 8}) {
            const LoopRun on = Loop(frameDelayMs, present, kStartUpFlips + 1);
            for (int flip = 0; flip < 29; ++flip) {
                EXPECT_EQ(on.returns[flip], off.returns[flip]) << frameDelayMs << " " << flip;
            }
        }
    }
}

}  // namespace
