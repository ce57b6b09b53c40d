// Which keys do what: every action the player can rebind, its pad bit (none
// for pause, fullscreen and the marks) and its default keys, by SDL scancode (the key's
// place on the keyboard, whatever the layout prints on it).
#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

enum class KeyAction {
    kUp,
    kDown,
    kLeft,
    kRight,
    kFire,
    kSpecial,
    kStart,
    kPause,
    kFullscreen,
    kMark,
    kBackToMark
};
inline constexpr int kKeyActionCount = 11;

struct KeyActionInfo {
    KeyAction action;
    const char* name;  // as written in the settings file
    int padBit;        // 0: not a pad bit
    std::vector<SDL_Scancode> defaults;
    // The first controller's buttons, by SDL's button.
    std::vector<SDL_GameControllerButton> defaultButtons;
};

const std::vector<KeyActionInfo>& KeyActionTable();

class KeyBindings {
  public:
    KeyBindings();  // the defaults

    // Replaces the keys of the action named `action` with the keys named
    // (SDL scancode names, any case). On an unknown action or key name nothing
    // changes and `error` says which.
    bool Bind(const std::string& action, const std::vector<std::string>& keyNames,
              std::string& error);

    // The same for the controller's buttons (SDL's names: a, b, start, dpup...).
    bool BindButtons(const std::string& action, const std::vector<std::string>& buttonNames,
                     std::string& error);

    const std::vector<SDL_Scancode>& Keys(KeyAction action) const {
        return keys_[static_cast<int>(action)];
    }
    const std::vector<SDL_GameControllerButton>& Buttons(KeyAction action) const {
        return buttons_[static_cast<int>(action)];
    }
    bool Matches(KeyAction action, SDL_Scancode code) const;
    bool MatchesButton(KeyAction action, SDL_GameControllerButton button) const;

  private:
    std::array<std::vector<SDL_Scancode>, kKeyActionCount> keys_;
    std::array<std::vector<SDL_GameControllerButton>, kKeyActionCount> buttons_;
};
