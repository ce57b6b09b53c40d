// What the pause menu shows and changes: the player's settings a menu can
// reach, as plain values (no SDL), so the kit applies them and the entry
// writes them to the settings file.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kit/touch/touch_settings.h"

// The late-input wait's setting (timing/late_input_wait.h spells the same numbers).
inline constexpr int kMenuFrameDelayAuto = -1;
inline constexpr int kMenuFrameDelayOff = 0;
inline constexpr int kMenuMaxFrameDelayMs = 15;

struct MenuValues {
    int musicVolume = 100;  // 0..100
    int effectsVolume = 100;
    bool fullscreen = false;
    bool fitScale = false;  // false: integer scale
    int frameDelayMs = kMenuFrameDelayAuto;
    TouchSettings touch;
    // Every action, in the Controls page's order, with its keys (SDL key names).
    std::vector<std::pair<std::string, std::vector<std::string>>> keys;
    // The same for the controller's buttons (SDL button names).
    std::vector<std::pair<std::string, std::vector<std::string>>> buttons;
};

// An action keys can be bound to, with the keys the game ships it with.
struct MenuAction {
    std::string name;
    std::vector<std::string> defaultKeys;
    std::vector<std::string> defaultButtons;
};
