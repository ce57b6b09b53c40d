// SDL's finger events turned into the touch controls' fingers (kit/touch, no
// SDL), in the output's pixels: SDL gives a finger's place as a fraction of
// the window, and the output is that window in pixels. A key pressed or a
// controller used (or plugged in) hides the controls again.
#pragma once

#include <SDL.h>

#include <functional>

#include "kit/touch/touch_pad.h"

class TouchInput {
  public:
    void SetSettings(const TouchSettings& settings) { pad_.SetSettings(settings); }
    // Whether the scene uses C now (its button shows only then); unset: never.
    void SetThirdUsed(std::function<bool()> used) { thirdUsed_ = std::move(used); }
    // The output as the presenter has just placed the canvas on it: the layout follows it.
    void SetOutput(int outW, int outH, const SDL_Rect& canvas);

    // Every event the pump takes goes through here.
    void OnEvent(const SDL_Event& event);
    void NewPump() { pad_.NewPump(); }
    int PadBits() const { return pad_.Bits(); }

    TouchPad& Pad() { return pad_; }
    const TouchPad& Pad() const { return pad_; }

  private:
    TouchPad pad_;
    std::function<bool()> thirdUsed_;
    int outW_ = 640, outH_ = 480;
};

// Whether an event is a finger's (down, motion or up).
bool IsFingerEvent(const SDL_Event& event);
