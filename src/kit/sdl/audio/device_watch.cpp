#include "kit/sdl/audio/device_watch.h"

#include <algorithm>
#include <utility>

void DeviceWatch::Start(DeviceActions actions, bool playing) {
    actions_ = std::move(actions);
    state_ = playing ? State::kPlaying : State::kFallback;
    lastTryMs_ = actions_.nowMs();
    paused_ = false;
    pausedMs_ = 0;
}

void DeviceWatch::DeviceRemoved() {
    if (state_ != State::kPlaying) return;
    actions_.close();
    state_ = State::kLost;
    lostAtMs_ = actions_.nowMs();
    lastTryMs_ = lostAtMs_;
    pausedMs_ = 0;
    pausedAtMs_ = lostAtMs_;
    actions_.say("trishot: the sound device was lost; playing on without sound until one is back");
}

void DeviceWatch::DeviceAdded() {
    if (state_ == State::kLost) TryOpen();
}

void DeviceWatch::Poll() {
    if (state_ != State::kLost && state_ != State::kFallback) return;
    if (actions_.nowMs() - lastTryMs_ >= kDeviceRetryMs) TryOpen();
}

void DeviceWatch::SetPaused(bool paused) {
    if (paused == paused_) return;
    const double now = state_ == State::kOff ? 0 : actions_.nowMs();
    if (paused) {
        pausedAtMs_ = now;
    } else if (state_ == State::kLost) {
        pausedMs_ += now - std::max(pausedAtMs_, lostAtMs_);
    }
    paused_ = paused;
}

double DeviceWatch::MissedMs(double now) const {
    double paused = pausedMs_;
    if (paused_) paused += now - std::max(pausedAtMs_, lostAtMs_);
    return std::max(0.0, now - lostAtMs_ - paused);
}

void DeviceWatch::TryOpen() {
    lastTryMs_ = actions_.nowMs();
    std::string why;
    if (!actions_.open(why)) return;
    const bool wasLost = state_ == State::kLost;
    // The stand-in kept the voices moving; a lost device left them where they were.
    actions_.resume(wasLost ? MissedMs(actions_.nowMs()) : 0);
    state_ = State::kPlaying;
    actions_.say(wasLost ? "trishot: the sound is back"
                         : "trishot: a sound device is there now; playing sound");
}
