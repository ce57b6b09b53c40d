// Which controllers have been played with in this game, and whether one of
// those has just gone (a battery dying mid-boss) or come back. A controller
// that never gave input changes nothing when it goes.
#pragma once

#include <SDL.h>

#include <set>

class ControllerWatch {
  public:
    enum class Change { kNone, kPlayedOneRemoved, kAdded };

    // Every event the pump takes goes through here.
    Change OnEvent(const SDL_Event& event);

  private:
    std::set<SDL_JoystickID> played_;
};
