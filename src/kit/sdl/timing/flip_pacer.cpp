#include "kit/sdl/timing/flip_pacer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr double kDefaultHz = 60.0;
// An interval counts as "at the period" within this much. SDL's stand-in for
// vsync waits 16 whole milliseconds, 0.67 ms short of a 60 Hz period.
constexpr double kToleranceMs = 0.35;
// Intervals this many periods long or more are pauses or stalls: no evidence.
constexpr double kStallPeriods = 4.0;

// Vsync can only be seen on a present that was not paced by us, so now and
// then one flip is presented early (a trial): under vsync it still returns
// one period after the last; otherwise early. The first flips are trials (the
// start-up calibration shows nothing yet, and its sum only depends on its
// first and last flip, which the absolute schedule keeps in place); later one
// every two seconds, so an early frame is rare.
constexpr std::uint64_t kQuickTrialSpacing = 1;
constexpr int kQuickTrials = 4;
constexpr std::uint64_t kTrialSpacing = 120;
constexpr int kHitsForVsync = 3;

// Under vsync, this many of the last 16 flips off the period give it up.
constexpr int kJudgedWindow = 16;
constexpr int kMissesToLeaveVsync = 4;

// The first flips after the window opens catch up when late instead of
// restarting the schedule: the one-off costs of start-up (the first presents,
// mapping the window, paging code in) fall there, nothing is shown yet, and
// the game's speed calibration measures exactly these flips.
constexpr std::uint64_t kStartUpFlips = 30;
// The last of them is the game's first picture (the calibration's 29 flips
// show nothing): it is shown as soon as it is drawn rather than at its
// deadline, and the flips after it keep the schedule.
constexpr std::uint64_t kFirstPictureFlip = kStartUpFlips - 1;
// An opening up to this many periods long is caught up within the start-up
// flips; beyond it, the excess is left out of the schedule and the clock.
constexpr double kOpeningCaughtUpPeriods = 12.0;

// Coarse sleep stops this early (twice the worst late wake-up seen, decaying
// slowly), then short sleeps finish the wait.
constexpr double kInitialMarginMs = 1.0;
constexpr double kMinMarginMs = 0.3;
constexpr double kMaxMarginMs = 4.0;
constexpr double kMarginDecay = 0.995;
constexpr double kDoneWithinMs = 0.05;
constexpr double kShortestSleepMs = 0.02;
constexpr int kMostFineSleeps = 64;

double PeriodOf(double refreshHz) {
    return 1000.0 / (refreshHz > 0 ? refreshHz : kDefaultHz);
}

}  // namespace

FlipPacer::FlipPacer(PacerClock clock, double refreshHz, int frameDelayMs)
    : clock_(std::move(clock)),
      periodMs_(PeriodOf(refreshHz)),
      marginMs_(kInitialMarginMs),
      nextTrialFlip_(0),
      lateInput_(frameDelayMs) {}

void FlipPacer::SetRefreshHz(double refreshHz) {
    const double period = PeriodOf(refreshHz);
    if (period == periodMs_) return;
    periodMs_ = period;
    if (lastReturnMs_ >= 0) nextDeadlineMs_ = lastReturnMs_ + periodMs_;
    // What was seen at the old rate says nothing about the new one.
    vsync_ = false;
    trialHits_ = 0;
    trialsDone_ = kQuickTrials;
    nextTrialFlip_ = flips_;
}

void FlipPacer::FlipAsked() {
    if (!started_) FlipAskedAt(clock_.nowMs());
}

void FlipPacer::FlipAskedAt(double nowMs) {
    if (started_) return;
    // The first flip comes one period after the game first asks.
    started_ = true;
    nextDeadlineMs_ = nowMs + periodMs_;
}

int FlipPacer::StartAfterOpening(double askedMs) {
    const double excess = clock_.nowMs() - askedMs - kOpeningCaughtUpPeriods * periodMs_;
    const int leftOut = excess > 0 ? static_cast<int>(excess) : 0;
    FlipAskedAt(askedMs + leftOut);
    return leftOut;
}

void FlipPacer::RestartSchedule() {
    started_ = false;
    lastReturnMs_ = -1;
    lastAsleepMs_ = -1;
}

bool FlipPacer::TakeGap() {
    return std::exchange(gap_, false);
}

bool FlipPacer::GapSinceLastFlip(double now) {
    if (lastReturnMs_ < 0) return false;
    const double since = now - lastReturnMs_;
    // A clock gone back or far forward: the start-up flips too, whose catch-up would be endless.
    if (since < 0) return true;
    if (flips_ < kStartUpFlips) return false;
    if (since > kFlipGapMs) return true;
    // Asleep with the monotonic clock standing still: only the other clock saw the time go.
    if (clock_.awakeOrAsleepMs && lastAsleepMs_ >= 0) {
        const double asleep = clock_.awakeOrAsleepMs() - lastAsleepMs_;
        if (asleep - since > kFlipGapMs) return true;
    }
    return false;
}

void FlipPacer::BeforeInput(bool shown) {
    inputRead_ = false;
    if (!shown || !KnowsTheDue() || flips_ < kStartUpFlips) return;
    const double due = DueMs();
    const std::optional<double> target = lateInput_.TargetMs(due, periodMs_, vsync_);
    // A trial flip is presented early: no wait before it.
    if (target && (vsync_ || flips_ != nextTrialFlip_)) {
        const double now = clock_.nowMs();
        if (*target > now) clock_.sleepMs(*target - now);
    }
    inputRead_ = true;
    lateInput_.Pumped(clock_.nowMs());
}

void FlipPacer::BeforePresent() {
    FlipAsked();
    const double now = clock_.nowMs();
    if (GapSinceLastFlip(now)) {
        // Start again one period from now; what was judged before says nothing now.
        gap_ = true;
        nextDeadlineMs_ = now + periodMs_;
        lastReturnMs_ = -1;
        if (!vsync_) SleepUntil(nextDeadlineMs_);
        presentIssuedMs_ = clock_.nowMs();
        trial_ = false;
        if (nextTrialFlip_ == flips_) ++nextTrialFlip_;  // the trial comes with the next flip
        skipped_ = false;
        inputRead_ = false;
        return;
    }
    if (inputRead_) lateInput_.Ready(now, DueMs(), periodMs_, vsync_);
    // A calibration flip whose present would wait for a refresh of its own
    // (vsync requested but not steady enough to be recognised, as on a GL
    // renderer under Xvfb): not presented, so the flips behind the schedule
    // catch up and the rest end at their deadlines. It shows nothing yet.
    // The quick trials come first: a vsync steady enough is recognised there.
    skipped_ = !vsync_ && SkipsCalibrationPresents();
    if (skipped_ && flips_ == nextTrialFlip_) ++nextTrialFlip_;
    trial_ = !vsync_ && !skipped_ && flips_ == nextTrialFlip_;
    if (trial_) {
        // Once the game shows something, half a period early: a present that
        // waits for the refresh still returns on it, and the frame is not
        // shown so close behind the last that the two land in one refresh.
        // The start-up's quick trials come in a row, and show nothing yet.
        if (flips_ >= kStartUpFlips) SleepUntil(nextDeadlineMs_ - periodMs_ / 2);
    } else if (!vsync_ && flips_ != kFirstPictureFlip) {
        if (now > nextDeadlineMs_ + periodMs_ && flips_ >= kStartUpFlips) {
            // More than a period late (a slow frame, a pause, a suspend): start
            // again from now rather than catch up in a burst.
            nextDeadlineMs_ = now;
        } else {
            SleepUntil(nextDeadlineMs_);
        }
    }
    presentIssuedMs_ = clock_.nowMs();
}

void FlipPacer::AfterPresent() {
    const double now = clock_.nowMs();
    const double interval = lastReturnMs_ >= 0 ? now - lastReturnMs_ : -1;
    lastReturnMs_ = now;
    if (clock_.awakeOrAsleepMs) lastAsleepMs_ = clock_.awakeOrAsleepMs();
    if (skipped_) {
        // Nothing was presented: no evidence about the display.
        lastReturnMs_ = -1;
        ++flips_;
        nextDeadlineMs_ += periodMs_;
        skipped_ = !vsync_ && SkipsCalibrationPresents();
        inputRead_ = false;
        return;
    }
    lastPresentMs_ = now - presentIssuedMs_;
    // The window's first present includes its opening: no evidence.
    if (flips_ > 0) presentsBlock_ = lastPresentMs_ > periodMs_ / 2;
    if (vsync_) {
        if (interval >= 0) JudgeUnderVsync(interval);
        if (inputRead_ && interval >= 1.5 * periodMs_ && interval < kStallPeriods * periodMs_) {
            lateInput_.MissedRefresh(periodMs_, vsync_);
        }
    } else if (trial_) {
        JudgeTrial(interval);
    }
    ++flips_;
    if (vsync_) {
        // Keep a schedule ready in case vsync stops.
        nextDeadlineMs_ = now + periodMs_;
    } else {
        // Absolute deadlines: the average rate stays exact. A trial frame came
        // early; the next one is back on the schedule.
        nextDeadlineMs_ += periodMs_;
    }
    trial_ = false;
    inputRead_ = false;
}

int FlipPacer::StartUpFlipsLeft() const {
    return flips_ < kStartUpFlips ? static_cast<int>(kStartUpFlips - flips_) : 0;
}

double FlipPacer::TimeLeftMs() const {
    // A trial flip is presented at once, untouched: no time to give then.
    if (!KnowsTheDue() || (!vsync_ && flips_ == nextTrialFlip_)) return 0;
    return std::max(0.0, DueMs() - clock_.nowMs());
}

bool FlipPacer::SkipsCalibrationPresents() const {
    return presentsBlock_ && flips_ >= static_cast<std::uint64_t>(kQuickTrials) &&
           flips_ < kFirstPictureFlip;
}

bool FlipPacer::KnowsTheDue() const {
    // A present that waits on its own (vsync not yet recognised, or SDL's fixed
    // delay) keeps a schedule the pacer cannot see.
    // Calibration flips that are not presented keep the pacer's own deadlines.
    return started_ && (vsync_ || lastPresentMs_ <= periodMs_ / 2 || SkipsCalibrationPresents());
}

void FlipPacer::SleepUntil(double deadline) {
    double now = clock_.nowMs();
    if (deadline - now > marginMs_) {
        const double wake = deadline - marginMs_;
        clock_.sleepMs(wake - now);
        now = clock_.nowMs();
        marginMs_ = std::clamp(std::max(marginMs_ * kMarginDecay, 2.0 * (now - wake)), kMinMarginMs,
                               kMaxMarginMs);
    }
    for (int i = 0; i < kMostFineSleeps && deadline - now > kDoneWithinMs; ++i) {
        clock_.sleepMs(std::max((deadline - now) / 2, kShortestSleepMs));
        now = clock_.nowMs();
    }
}

bool FlipPacer::AtPeriod(double intervalMs, bool multiples) const {
    const double periods = std::round(intervalMs / periodMs_);
    if (periods < 1 || (!multiples && periods > 1)) return false;
    return std::abs(intervalMs - periods * periodMs_) <= kToleranceMs;
}

void FlipPacer::JudgeTrial(double intervalMs) {
    ++trialsDone_;
    // No interval yet, a stall, or a frame that was itself slow: no evidence.
    if (intervalMs >= 0 && intervalMs < periodMs_ * 1.5) {
        trialHits_ = AtPeriod(intervalMs, false) ? trialHits_ + 1 : 0;
    }
    if (trialHits_ >= kHitsForVsync) {
        vsync_ = true;
        trialHits_ = 0;
        recentMisses_ = 0;
        return;
    }
    const bool quick = trialHits_ > 0 || trialsDone_ < kQuickTrials;
    nextTrialFlip_ = flips_ + (quick ? kQuickTrialSpacing : kTrialSpacing);
}

void FlipPacer::JudgeUnderVsync(double intervalMs) {
    constexpr std::uint32_t kWindowMask = (1u << kJudgedWindow) - 1;
    if (intervalMs >= kStallPeriods * periodMs_) return;
    recentMisses_ = ((recentMisses_ << 1) | (AtPeriod(intervalMs, true) ? 0u : 1u)) & kWindowMask;
    if (std::popcount(recentMisses_) >= kMissesToLeaveVsync) {
        vsync_ = false;
        trialsDone_ = kQuickTrials;
        trialHits_ = 0;
        nextTrialFlip_ = flips_ + kTrialSpacing;
    }
}
