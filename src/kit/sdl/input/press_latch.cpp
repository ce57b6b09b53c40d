/*
 * Records key-down and button-down events as bits, which Key and Button read until NewPump clears
 * them. NewPump has to run before a pump's events are fed in, or it would wipe the presses just
 * latched.
 */
#include "kit/sdl/input/press_latch.h"

void PressLatch::NewPump() {
    keys_.reset();
    buttons_.reset();
}

void PressLatch::OnEvent(const SDL_Event& event, SDL_JoystickID controller) {
    if (event.type == SDL_KEYDOWN) {
        const SDL_Scancode code = event.key.keysym.scancode;
        // The range is checked first because bitset's set, like test in the getters, throws on an
        // index past its end.
        if (code >= 0 && code < SDL_NUM_SCANCODES) keys_.set(code);
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.which == controller) {
        const int button = event.cbutton.button;
        if (button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX) buttons_.set(button);
    }
}

bool PressLatch::Key(SDL_Scancode code) const {
    return code >= 0 && code < SDL_NUM_SCANCODES && keys_.test(code);
}

bool PressLatch::Button(SDL_GameControllerButton button) const {
    return button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX && buttons_.test(button);
}
