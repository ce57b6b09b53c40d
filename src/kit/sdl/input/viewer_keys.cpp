/*
 * Gathers key presses, controller buttons and finger gestures from an SDL event watch until the
 * viewer takes them. Presses wait in a queue, a tap joining it as Space, while a drag on the bar
 * leaves just its latest place. SDL may call the watch on the thread that adds the event, so the
 * mutex guards both the queue and the touch state.
 */
#include "kit/sdl/input/viewer_keys.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct KeyOf {
    SDL_Scancode code;
    ViewerKey key;
};
constexpr KeyOf kKeys[] = {
    {SDL_SCANCODE_SPACE, ViewerKey::kSpace},   {SDL_SCANCODE_RIGHT, ViewerKey::kRight},
    {SDL_SCANCODE_LEFT, ViewerKey::kLeft},     {SDL_SCANCODE_PAGEDOWN, ViewerKey::kPageDown},
    {SDL_SCANCODE_PAGEUP, ViewerKey::kPageUp}, {SDL_SCANCODE_HOME, ViewerKey::kHome},
    {SDL_SCANCODE_END, ViewerKey::kEnd},       {SDL_SCANCODE_1, ViewerKey::kDigit1},
    {SDL_SCANCODE_2, ViewerKey::kDigit2},      {SDL_SCANCODE_3, ViewerKey::kDigit3},
    {SDL_SCANCODE_4, ViewerKey::kDigit4},      {SDL_SCANCODE_5, ViewerKey::kDigit5},
    {SDL_SCANCODE_6, ViewerKey::kDigit6},      {SDL_SCANCODE_F12, ViewerKey::kScreenshot},
};

struct ButtonOf {
    SDL_GameControllerButton button;
    ViewerKey key;
};
// The d-pad steps and seeks and changes the speed, the shoulders seek far, A pauses.
constexpr ButtonOf kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, ViewerKey::kSpace},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ViewerKey::kRight},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ViewerKey::kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, ViewerKey::kFaster},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ViewerKey::kSlower},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ViewerKey::kPageDown},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ViewerKey::kPageUp},
};

// A finger that moves further than this (of the output's width or height) is not a tap.
constexpr double kTapTravel = 0.04;

}  // namespace

void ViewerTouch::SetBar(double top, double left, double right) {
    barTop_ = top;
    trackLeft_ = left;
    trackRight_ = right;
}

// Turns a place on the output into a share of the track: with the track from 0.1 to 0.9, 0.5 gives
// 0.5, and 0.95 gives 1.0625, cut to 1. A track without width gives 0 instead of a division by
// zero.
double ViewerTouch::Along(double x) const {
    const double width = trackRight_ - trackLeft_;
    if (width <= 0) return 0;
    return std::clamp((x - trackLeft_) / width, 0.0, 1.0);
}

bool ViewerTouch::OnEvent(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    switch (event.type) {
        case SDL_FINGERDOWN:
            // A finger gets its part when it lands and keeps it: a drag that slides up off the bar
            // still seeks. One finger can drag while another taps.
            if (finger.y >= barTop_ && !dragging_) {
                dragging_ = finger.fingerId;
                seek_ = Along(finger.x);
            } else if (!tapping_) {
                tapping_ = finger.fingerId;
                downX_ = finger.x;
                downY_ = finger.y;
            }
            break;
        case SDL_FINGERMOTION:
            // An empty optional equals no finger id, so without a drag nothing is sought.
            if (dragging_ == finger.fingerId) seek_ = Along(finger.x);
            // Measured from where the finger landed, on each axis alone: 0.50 to 0.53 is still a
            // tap, 0.50 to 0.55 is not. Coming back does not make it one again.
            if (tapping_ == finger.fingerId && (std::abs(finger.x - downX_) > kTapTravel ||
                                                std::abs(finger.y - downY_) > kTapTravel))
                tapping_.reset();
            break;
        case SDL_FINGERUP:
            // The last place stays in seek_ after the finger lifts, until TakeSeek collects it.
            if (dragging_ == finger.fingerId) dragging_.reset();
            if (tapping_ == finger.fingerId) {
                tapping_.reset();
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

// `key` is written only when the result is true. Repeats of a held key give false.
bool ViewerKeyOf(const SDL_Event& event, ViewerKey& key) {
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        for (const KeyOf& known : kKeys) {
            if (known.code != event.key.keysym.scancode) continue;
            key = known.key;
            return true;
        }
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        for (const ButtonOf& known : kButtons) {
            if (known.button != event.cbutton.button) continue;
            key = known.key;
            return true;
        }
    }
    return false;
}

void ViewerKeys::Start() {
    // A second watch would queue each press twice.
    if (watching_) return;
    watching_ = true;
    SDL_AddEventWatch(&ViewerKeys::Watch, this);
}

void ViewerKeys::Stop() {
    if (!watching_) return;
    watching_ = false;
    // SDL finds the watch by function and pointer together, so both must be those given in Start.
    // The destructor comes here too, since the watch holds `this`.
    SDL_DelEventWatch(&ViewerKeys::Watch, this);
}

std::vector<ViewerKey> ViewerKeys::Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Emptied under the same lock that reads it, so a press arriving meanwhile lands in the next
    // call's list.
    return std::exchange(pressed_, {});
}

void ViewerKeys::SetBar(double top, double left, double right) {
    std::lock_guard<std::mutex> lock(mutex_);
    touch_.SetBar(top, left, right);
}

std::optional<double> ViewerKeys::TakeSeek() {
    std::lock_guard<std::mutex> lock(mutex_);
    return touch_.TakeSeek();
}

// SDL ignores what a watch returns, so the event goes on to the pump whatever is done with it
// here.
int ViewerKeys::Watch(void* self, SDL_Event* event) {
    auto* keys = static_cast<ViewerKeys*>(self);
    if (event->type == SDL_FINGERDOWN || event->type == SDL_FINGERMOTION ||
        event->type == SDL_FINGERUP) {
        // Asked before the lock is taken: the mutex is not recursive, and a callback that called
        // Take under it would deadlock.
        if (keys->ignoring_ && keys->ignoring_()) return 1;
        std::lock_guard<std::mutex> lock(keys->mutex_);
        if (keys->touch_.OnEvent(*event)) keys->pressed_.push_back(ViewerKey::kSpace);
        return 1;
    }
    ViewerKey key;
    if (ViewerKeyOf(*event, key) && !(keys->ignoring_ && keys->ignoring_())) {
        std::lock_guard<std::mutex> lock(keys->mutex_);
        keys->pressed_.push_back(key);
    }
    return 1;
}
