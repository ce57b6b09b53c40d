#include "kit/sdl/flip_pacer.h"

#include <SDL.h>

namespace {

// A present that waits for the refresh (or SDL's own timer) spends a good part
// of the interval blocked; one that only copies pixels (a few ms under
// llvmpipe) does not.
constexpr double kBlockingShare = 0.25;
constexpr double kAverageWeight = 0.2;

}  // namespace

FlipPacer::FlipPacer(int refreshHz) : intervalMs_(1000.0 / (refreshHz > 0 ? refreshHz : 60)) {}

double FlipPacer::NowMs() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool FlipPacer::VsyncBlocks() const {
    return averageBlockMs_ >= intervalMs_ * kBlockingShare;
}

void FlipPacer::BeforePresent() {
    presentStartMs_ = NowMs();
}

void FlipPacer::AfterPresent() {
    double now = NowMs();
    const double blocked = now - presentStartMs_;
    averageBlockMs_ += (blocked - averageBlockMs_) * kAverageWeight;

    if (nextDeadlineMs_ < 0 || now > nextDeadlineMs_ + intervalMs_) {
        // First flip, or far behind (a pause, a slow frame): restart the schedule.
        nextDeadlineMs_ = now + intervalMs_;
        return;
    }
    if (!VsyncBlocks()) {
        // Sleep to the deadline; the last fraction of a millisecond is not worth a spin.
        while (now < nextDeadlineMs_ - 0.5) {
            const double wait = nextDeadlineMs_ - now;
            SDL_Delay(static_cast<Uint32>(wait > 1.0 ? wait : 1.0));
            now = NowMs();
        }
    }
    // Deadlines advance by whole intervals so the average rate stays exact.
    nextDeadlineMs_ += intervalMs_;
}
