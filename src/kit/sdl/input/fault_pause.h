// The kit's own pause for a fault the player did not ask for: the controller
// played with is removed, or the machine slept. The pause screen shows, with
// a note for the controller, until any key or button (or a controller plugged
// in) lets the game go on, as from any pause. Only while a stage plays in a
// run the player holds: the entry says when through `stagePlaying`, and
// leaves it unset for headless, scripted, lockstep and replayed runs, which
// answer from their own input and never stop for a device.
#pragma once

#include <SDL.h>

#include <functional>
#include <utility>

#include "kit/sdl/input/controller_watch.h"

inline constexpr char kControllerGoneNote[] = "controller disconnected";

class FaultPause {
  public:
    explicit FaultPause(std::function<bool()> stagePlaying)
        : stagePlaying_(std::move(stagePlaying)) {}

    // Every event the pump takes goes through here. True when it was a press
    // that ended the pause: it does nothing else then.
    bool OnEvent(const SDL_Event& event);
    // The pacer found a gap: the machine slept, or its clock jumped.
    void ClockGap();

    bool Held() const { return held_; }
    // What the pause screen says under its caption; "" for nothing.
    const char* Note() const { return held_ ? note_ : ""; }

  private:
    void Hold(const char* note);

    std::function<bool()> stagePlaying_;
    ControllerWatch controllers_;
    bool held_ = false;
    const char* note_ = "";
};
