/*
 * Keeps one held flag with its note: losing a played controller or a clock gap sets it while a
 * stage plays, and a new controller or a fresh press clears it.
 */
#include "kit/sdl/input/fault_pause.h"

void FaultPause::Hold(const char* note) {
    if (!stagePlaying_ || !stagePlaying_()) return;
    held_ = true;
    note_ = note;
}

void FaultPause::ClockGap() {
    Hold("");
}

bool FaultPause::OnEvent(const SDL_Event& event) {
    switch (controllers_.OnEvent(event)) {
        case ControllerWatch::Change::kPlayedOneRemoved:
            Hold(kControllerGoneNote);
            return false;
        case ControllerWatch::Change::kAdded:
            held_ = false;  // the controller is back (or another one is)
            return false;
        case ControllerWatch::Change::kNone:
            break;
    }
    if (!held_) return false;
    // Repeats are left out, so a key already down cannot end the pause.
    const bool pressed = (event.type == SDL_KEYDOWN && event.key.repeat == 0) ||
                         event.type == SDL_CONTROLLERBUTTONDOWN;
    if (pressed) held_ = false;
    return pressed;
}
