// The player's choices for the touch controls, as plain values: the settings
// file's [touch] section and the pause menu read and write them, the kit lays
// out and draws the controls by them.
#pragma once

enum class TouchMode {
    kAuto,  // shown after the first touch, hidden when a key or a controller is used
    kOn,    // always shown
    kOff,   // never shown; a touch plays nothing (the menu and the theatre still take taps)
};

enum class TouchSize { kSmall, kMedium, kLarge };

inline constexpr int kTouchOpacityMin = 10;  // percent; below it the controls could not be found
inline constexpr int kTouchOpacityMax = 100;

struct TouchSettings {
    TouchMode mode = TouchMode::kAuto;
    TouchSize size = TouchSize::kMedium;
    int opacity = 50;  // percent, of the controls drawn over the picture

    bool operator==(const TouchSettings&) const = default;
};

// The names the settings file and the menu use, and back; false for an unknown name.
const char* TouchModeName(TouchMode mode);
const char* TouchSizeName(TouchSize size);
bool TouchModeFromName(const char* name, TouchMode& mode);
bool TouchSizeFromName(const char* name, TouchSize& size);
