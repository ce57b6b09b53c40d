/*
 * Each finger is filed by id under what it landed on, and later moves and lifts are read by that
 * role, not by where the finger is now. The pad bits join what is held at the moment with a latch
 * of what was pressed since the pump began, so a tap shorter than a pump still counts. Pause gives
 * no bit and waits in a flag of its own until it is taken.
 */
#include "kit/touch/touch_pad.h"

void TouchPad::SetSettings(const TouchSettings& settings) {
    settings_ = settings;
    if (settings_.mode == TouchMode::kOff) ReleaseAll();
}

TouchPad::Landed TouchPad::Down(std::int64_t finger, int x, int y) {
    if (settings_.mode == TouchMode::kOff) return Landed::kNothing;
    touched_ = true;
    Finger held;
    const TouchButtonPlace* button = TouchButtonAt(layout_, x, y);
    if (button != nullptr && button->control == TouchControl::kPause) {
        pauseTapped_ = true;
        held.landed = Landed::kPause;
    } else if (button != nullptr) {
        held.landed = Landed::kButton;
        held.control = button->control;
        // Latched at once, because the finger may lift before the bits are read.
        latched_ |= button->padBit;
    } else if (x < layout_.stickHalf.x + layout_.stickHalf.w && !stickHeld_) {
        // The stick's centre is where the thumb lands; a second finger there is not a stick.
        held.landed = Landed::kStick;
        stickFinger_ = finger;
        stickHeld_ = true;
        stick_.Press(x, y);
    }
    // A finger that landed on nothing is filed too, but its moves have no effect.
    fingers_[finger] = held;
    return held.landed;
}

// An unknown finger is ignored, such as one still down after ReleaseAll: it must land again to
// count.
void TouchPad::Move(std::int64_t finger, int x, int y) {
    auto at = fingers_.find(finger);
    if (at == fingers_.end()) return;
    Finger& held = at->second;
    if (held.landed == Landed::kStick) {
        stick_.Move(x, y);
        latched_ |= stick_.Bits(layout_.deadZone);
    } else if (held.landed == Landed::kButton) {
        // A thumb slid from one button onto another holds the other.
        const TouchButtonPlace* button = TouchButtonAt(layout_, x, y);
        // Sliding off every button, or onto pause (padBit 0), keeps the button held before.
        if (button != nullptr && button->padBit != 0 && button->control != held.control) {
            held.control = button->control;
            latched_ |= button->padBit;
        }
    }
}

// The latch is left alone here, so a press already made lasts until NewPump.
void TouchPad::Up(std::int64_t finger) {
    auto at = fingers_.find(finger);
    if (at == fingers_.end()) return;
    if (at->second.landed == Landed::kStick) {
        stick_.Release();
        stickHeld_ = false;
        stickFinger_ = -1;
    }
    fingers_.erase(at);
}

// Clearing `touched_` hides the controls in auto until the next touch; the other modes ignore this
// call.
void TouchPad::OtherInputUsed() {
    if (settings_.mode != TouchMode::kAuto || !touched_) return;
    touched_ = false;
    ReleaseAll();
}

// A pause tap not yet taken survives, as does `touched_`, so the controls stay shown.
void TouchPad::ReleaseAll() {
    fingers_.clear();
    stick_.Release();
    stickHeld_ = false;
    stickFinger_ = -1;
    latched_ = 0;
}

bool TouchPad::Held(TouchControl control) const {
    for (const auto& [id, held] : fingers_) {
        if (held.landed == Landed::kButton && held.control == control) return true;
    }
    return false;
}

int TouchPad::HeldButtonBits() const {
    int bits = 0;
    for (const auto& [id, held] : fingers_) {
        if (held.landed != Landed::kButton) continue;
        for (const TouchButtonPlace& button : layout_.buttons) {
            if (button.control == held.control) bits |= button.padBit;
        }
    }
    // Two fingers on one button give its bit once, and a control missing from the present layout
    // gives none.
    return bits;
}

int TouchPad::Bits() const {
    if (!Shown()) return 0;
    return stick_.Bits(layout_.deadZone) | HeldButtonBits() | latched_;
}

bool TouchPad::Shown() const {
    switch (settings_.mode) {
        case TouchMode::kOn:
            return true;
        case TouchMode::kOff:
            return false;
        case TouchMode::kAuto:
            break;
    }
    return touched_;
}

// Reading clears the flag, so several taps between two calls count as one.
bool TouchPad::TakePauseTap() {
    const bool tapped = pauseTapped_;
    pauseTapped_ = false;
    return tapped;
}
