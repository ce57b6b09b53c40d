// Presses seen since the last pump. The game reads held keys once an iteration,
// and SDL's state only says what is down at that moment: a key pressed and let
// go between two pumps would never count. A latched press counts as held for
// the iteration after it; releases are not latched, so a key held across pumps
// reads exactly as SDL's state says.
#pragma once

#include <SDL.h>

#include <bitset>

class PressLatch {
  public:
    // The pump starts: what was latched has had its iteration.
    void NewPump();
    // Key-down and button-down events (the first controller's, `controller`).
    void OnEvent(const SDL_Event& event, SDL_JoystickID controller);

    bool Key(SDL_Scancode code) const;
    bool Button(SDL_GameControllerButton button) const;

  private:
    std::bitset<SDL_NUM_SCANCODES> keys_;
    std::bitset<SDL_CONTROLLER_BUTTON_MAX> buttons_;
};
