// The touch controls' state: which finger holds the stick and which holds a
// button, the pad bits they give, the pause button's taps, and whether the
// controls show (after the first touch; hidden again when a key or a
// controller is used, unless the player set them always on). Fingers come in
// output pixels; the kit's SDL adapter converts its events and lays out.
#pragma once

#include <cstdint>
#include <map>

#include "kit/touch/touch_layout.h"
#include "kit/touch/touch_settings.h"
#include "kit/touch/touch_stick.h"

class TouchPad {
  public:
    enum class Landed { kNothing, kStick, kButton, kPause };

    void SetSettings(const TouchSettings& settings);
    const TouchSettings& Settings() const { return settings_; }
    // The output's layout (laid out again whenever the output changes size).
    void SetLayout(const TouchLayout& layout) { layout_ = layout; }
    const TouchLayout& Layout() const { return layout_; }

    // A finger's events, in output pixels.
    Landed Down(std::int64_t finger, int x, int y);
    void Move(std::int64_t finger, int x, int y);
    void Up(std::int64_t finger);
    // A key or a controller was used: in auto the controls hide and let go.
    void OtherInputUsed();
    // Every finger lets go (the pause menu opens, the kit stops).
    void ReleaseAll();

    // The pump starts: what a finger pressed and let go since the last one has had its
    // iteration, as a key's press does.
    void NewPump() { latched_ = 0; }
    int Bits() const;
    bool Shown() const;
    // The pause button was touched since last asked.
    bool TakePauseTap();

    const TouchStick& Stick() const { return stick_; }
    bool Held(TouchControl control) const;

  private:
    struct Finger {
        Landed landed = Landed::kNothing;
        TouchControl control = TouchControl::kFire;
    };
    int HeldButtonBits() const;

    TouchSettings settings_;
    TouchLayout layout_;
    std::map<std::int64_t, Finger> fingers_;
    std::int64_t stickFinger_ = -1;
    bool stickHeld_ = false;
    TouchStick stick_;
    int latched_ = 0;
    bool touched_ = false;  // since the controls last hid
    bool pauseTapped_ = false;
};
