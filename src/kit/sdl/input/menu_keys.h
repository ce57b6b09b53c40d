// What the keyboard and the first controller mean to the pause menu: the
// arrows and the bound direction keys, the d-pad and the stick move; Enter,
// the bound fire keys and A choose; Backspace, the bound ice-and-thunder keys
// and B go back. A key pressed while the menu waits for one is handed on by
// its SDL name. The pause keys and Start are the pump's (they close the menu).
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "kit/menu/pause_menu.h"
#include "kit/sdl/input/key_bindings.h"

struct MenuKeyEvent {
    std::optional<MenuInput> pressed;
    std::optional<MenuInput> released;
    // A key going down (not a repeat): its SDL name, for a bind wait.
    std::string keyName;
};

class MenuKeys {
  public:
    MenuKeyEvent Translate(const SDL_Event& event, const KeyBindings& bindings);

  private:
    MenuKeyEvent Stick(const SDL_Event& event);

    int stickX_ = 0;  // -1, 0 or 1 past the threshold
    int stickY_ = 0;
};
