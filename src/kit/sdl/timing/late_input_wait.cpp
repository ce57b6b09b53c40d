#include "kit/sdl/timing/late_input_wait.h"

#include <algorithm>

namespace {

// The share of recent frames whose work fits in the time left.
constexpr double kWorkQuantile = 0.95;
// Frames measured before the first wait.
constexpr std::size_t kLeastHistory = 30;
// The margin for what the work quantile does not show (a late wake-up, a
// frame slower than the recent ones). Under vsync a miss costs a whole
// refresh, and the present's own work comes after the frame is ready.
constexpr double kLeastMarginMs = 1.5;
constexpr double kLeastVsyncMarginMs = 3.0;
// After a late frame it grows at once; on time it falls back in a few seconds.
constexpr double kLateGrowthMs = 1.0;
constexpr double kOnTimeFallMs = 0.01;
// A wait shorter than this is not worth a sleep.
constexpr double kLeastWaitMs = 0.5;
// A frame's work this many periods long is a stall (a pause, a suspend): no evidence.
constexpr double kStallPeriods = 4.0;

double LeastMargin(bool vsync) {
    return vsync ? kLeastVsyncMarginMs : kLeastMarginMs;
}

}  // namespace

std::optional<double> LateInputWait::TargetMs(double dueMs, double periodMs, bool vsync) const {
    const double lastPresentMs = dueMs - periodMs;
    double target = 0;
    if (frameDelayMs_ > 0) {
        // As an emulator's frame delay: a fixed time after the previous present,
        // never the whole period.
        target = lastPresentMs + std::min<double>(frameDelayMs_, periodMs - 1.0);
    } else if (Adapts() && workCount_ >= kLeastHistory) {
        target = dueMs - WorkMs() - std::max(marginMs_, LeastMargin(vsync));
    } else {
        return std::nullopt;
    }
    if (target - lastPresentMs < kLeastWaitMs) return std::nullopt;
    return target;
}

void LateInputWait::Ready(double nowMs, double dueMs, double periodMs, bool vsync) {
    if (pumpedMs_ < 0) return;
    const double work = nowMs - pumpedMs_;
    pumpedMs_ = -1;
    if (work < 0 || work >= kStallPeriods * periodMs) return;
    work_[workNext_] = work;
    workNext_ = (workNext_ + 1) % kHistory;
    workCount_ = std::min(workCount_ + 1, kHistory);
    if (nowMs > dueMs) {
        Late(nowMs - dueMs, periodMs, vsync);
    } else {
        marginMs_ = std::max(LeastMargin(vsync), marginMs_ - kOnTimeFallMs);
    }
}

void LateInputWait::MissedRefresh(double periodMs, bool vsync) {
    Late(0, periodMs, vsync);
}

void LateInputWait::Late(double byMs, double periodMs, bool vsync) {
    const double grown = std::max(marginMs_, LeastMargin(vsync)) * 2 + byMs + kLateGrowthMs;
    marginMs_ = std::min(grown, periodMs / 2);
}

double LateInputWait::WorkMs() const {
    if (workCount_ == 0) return 0;
    std::array<double, kHistory> sorted = work_;
    const auto end = sorted.begin() + static_cast<std::ptrdiff_t>(workCount_);
    const auto at = sorted.begin() + static_cast<std::ptrdiff_t>(
                                         kWorkQuantile * static_cast<double>(workCount_ - 1) + 0.5);
    std::nth_element(sorted.begin(), at, end);
    return *at;
}
