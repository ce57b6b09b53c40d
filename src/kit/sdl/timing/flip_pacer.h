// Paces window flips to the display's refresh where vsync does not (Xvfb,
// drivers that ignore it, SDL's own fixed-delay stand-in), so the game never
// spins, never bursts and its start-up calibration sees steady intervals.
// Pure logic over an injected clock and sleep; WindowFlipPacer feeds it SDL.
#pragma once

#include <cstdint>
#include <functional>

#include "kit/sdl/timing/late_input_wait.h"

struct PacerClock {
    std::function<double()> nowMs;           // monotonic milliseconds
    std::function<void(double ms)> sleepMs;  // may wake late, never early
    // Milliseconds that go on while the machine sleeps (where the monotonic
    // clock stands still); unset: none to compare with.
    std::function<double()> awakeOrAsleepMs;
};

// A gap longer than this between two flips is a sleep, a suspend or a clock
// that jumped, not a slow frame.
inline constexpr double kFlipGapMs = 1000;

class FlipPacer {
  public:
    // refreshHz <= 0 (unknown) means 60. frameDelayMs: see LateInputWait.
    FlipPacer(PacerClock clock, double refreshHz, int frameDelayMs = kFrameDelayOff);

    // Follows the display the window is on; a new rate restarts the schedule.
    void SetRefreshHz(double refreshHz);

    // The game asked for a flip, before the kit draws it. The first ask starts
    // the schedule (or the first present, when nothing asks), so the drawing of
    // the first frame into a new window is part of its period, as the game's
    // speed calibration counts it.
    void FlipAsked();
    // The same, for an ask made at `nowMs` on the pacer's clock (before the
    // window it paces was opened).
    void FlipAskedAt(double nowMs);
    // The same for the flip that opened the window, asked at `askedMs`. An
    // opening slower than the first flips can catch up with (a GL context on a
    // loaded machine can take seconds) is left out instead: the schedule
    // starts that much later. Returns the whole milliseconds left out, which
    // the game's clock must leave out too, so the calibration sees the period.
    int StartAfterOpening(double askedMs);
    // Around each present. Before: waits for this flip's deadline unless vsync
    // paces the presents. After: notes when the present returned.
    void BeforePresent();
    void AfterPresent();
    // After the kit's pause (no flips for a while, on purpose): the next ask
    // starts the schedule again, and the wait is not taken for a gap.
    void RestartSchedule();
    // Whether a gap (see kFlipGapMs; the clock going back; the machine asleep
    // while the clock stood still) came before this flip; reading clears it.
    // The schedule then restarted from that flip, one period on: no burst of
    // catch-up frames, nothing sent early.
    bool TakeGap();
    // Between the two: whether this flip is not to be presented at all (a
    // start-up flip while presents wait for refreshes of their own).
    bool PresentSkipped() const { return skipped_; }
    // Before the game's iteration reads input: waits so that the input is read
    // as late as the frame's measured work allows before this flip's present.
    // Never in the start-up's flips, a trial flip, or one that will not be
    // shown (`shown` false: paused, or skipped by the fast-forward).
    void BeforeInput(bool shown);
    const LateInputWait& LateInput() const { return lateInput_; }
    void SetFrameDelayMs(int frameDelayMs) { lateInput_.SetFrameDelayMs(frameDelayMs); }

    // Whether recent presents came at the refresh period on their own.
    bool VsyncInEffect() const { return vsync_; }
    double PeriodMs() const { return periodMs_; }
    // How many of the flips that absorb the start-up's one-off costs are still to come.
    int StartUpFlipsLeft() const;
    // Time left before this flip is due: its deadline, or under vsync one
    // period after the last present returned; 0 before the first flip.
    double TimeLeftMs() const;

  private:
    // When this flip's present is due: its deadline, or under vsync one period
    // after the last present returned.
    double DueMs() const { return vsync_ ? lastReturnMs_ + periodMs_ : nextDeadlineMs_; }
    // Whether the pacer knows when this flip's present is due.
    bool KnowsTheDue() const;
    // A calibration flip, after the quick trials, while presents wait for
    // refreshes of their own that were not recognised as vsync.
    bool SkipsCalibrationPresents() const;
    void SleepUntil(double deadline);
    // Whether the time since the last present is a gap; notes the clocks' readings.
    bool GapSinceLastFlip(double now);
    // Judge the interval between two present returns (-1: no earlier one).
    void JudgeTrial(double intervalMs);
    void JudgeUnderVsync(double intervalMs);
    // Whether the interval is the period to within the tolerance; `multiples`
    // also accepts whole multiples (frames that missed a refresh).
    bool AtPeriod(double intervalMs, bool multiples) const;

    PacerClock clock_;
    double periodMs_;
    bool started_ = false;
    double nextDeadlineMs_ = 0;
    double lastReturnMs_ = -1;
    double lastAsleepMs_ = -1;  // awakeOrAsleepMs at the last present's return
    bool gap_ = false;
    double presentIssuedMs_ = 0;
    double lastPresentMs_ = 0;  // how long the last present took
    double marginMs_;

    bool vsync_ = false;
    bool skipped_ = false;
    bool presentsBlock_ =
        false;  // the last present (not the window's first) took over half a period
    std::uint64_t flips_ = 0;
    bool trial_ = false;
    std::uint64_t nextTrialFlip_;
    int trialsDone_ = 0;
    int trialHits_ = 0;
    std::uint32_t recentMisses_ = 0;  // one bit per judged flip under vsync, newest lowest

    LateInputWait lateInput_;
    bool inputRead_ = false;  // this flip's input was read through BeforeInput
};
