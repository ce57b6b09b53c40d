/*
 * Keeps sound going across a lost or missing device. While waiting, a device-added event or a
 * timed Poll calls TryOpen, which reopens through the caller's actions and passes on how much
 * unpaused time was missed. Start must come first, as it supplies those actions.
 */
#include "kit/sdl/audio/device_watch.h"

#include <algorithm>
#include <utility>

void DeviceWatch::Start(DeviceActions actions, State state) {
    actions_ = std::move(actions);
    paused_ = false;
    if (state == State::kPlaying) {
        state_ = state;
    } else {
        Wait(State::kNone);
    }
}

void DeviceWatch::Wait(State state) {
    state_ = state;
    sinceMs_ = actions_.nowMs();
    lastTryMs_ = sinceMs_;
    pausedMs_ = 0;
    pausedAtMs_ = sinceMs_;
}

void DeviceWatch::DeviceRemoved() {
    if (state_ != State::kPlaying) return;
    actions_.close();
    Wait(State::kLost);
    actions_.say("trishot: the sound device was lost; playing on without sound until one is back");
}

void DeviceWatch::DeviceAdded() {
    if (Waiting()) TryOpen();
}

void DeviceWatch::Poll() {
    if (Waiting() && actions_.nowMs() - lastTryMs_ >= kDeviceRetryMs) TryOpen();
}

void DeviceWatch::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Before Start there may be no clock to call.
    const double now = state_ == State::kOff ? 0 : actions_.nowMs();
    if (paused) {
        pausedAtMs_ = now;
    } else if (Waiting()) {
        // A pause begun before the loss counts only from the loss.
        pausedMs_ += now - std::max(pausedAtMs_, sinceMs_);
    }
    paused_ = paused;
}

// Lost at 1000, paused from 3000 to 4000, back at 6000: 4000 ms missed.
double DeviceWatch::MissedMs(double now) const {
    double paused = pausedMs_;
    if (paused_) paused += now - std::max(pausedAtMs_, sinceMs_);
    return std::max(0.0, now - sinceMs_ - paused);
}

void DeviceWatch::TryOpen() {
    lastTryMs_ = actions_.nowMs();
    std::string why;
    if (!actions_.open(why)) return;
    actions_.resume(MissedMs(actions_.nowMs()));
    actions_.say(state_ == State::kLost ? "trishot: the sound is back"
                                        : "trishot: a sound device is there now; playing sound");
    state_ = State::kPlaying;
}
