// Where the touch controls lie on an output, in the output's own pixels: the
// stick's half, the buttons and the pause button, sized by the player's
// choice. Beside the picture when the bars there are wide enough, else under it
// when the room there holds them (a portrait screen), else over its corners
// (half-transparent, as drawn). No SDL: the kit's
// adapter and its drawing read the same layout.
#pragma once

#include <vector>

#include "kit/touch/touch_settings.h"

struct TouchArea {
    int x = 0, y = 0, w = 0, h = 0;
};

enum class TouchControl { kFire, kSpecial, kThird, kPause };

struct TouchButtonPlace {
    TouchControl control;
    int padBit;  // 0 for the pause button
    int cx, cy;  // its centre
    int radius;  // as drawn; a touch counts a little beyond it
    const char* label;
};

struct TouchLayout {
    int outW = 0, outH = 0;
    // Where a touch takes the stick: the output's left half.
    TouchArea stickHalf;
    // How far the thumb moves for the whole travel, and the dead zone around the centre.
    int stickTravel = 0;
    int deadZone = 0;
    // Where the stick is drawn while no thumb holds it.
    int stickRestX = 0, stickRestY = 0;
    std::vector<TouchButtonPlace> buttons;  // fire, ice and thunder, C (when used), pause
    bool overPicture = false;               // no room in the bars
    bool below = false;                     // in the room under the picture (portrait)
};

// The button radius for each size, in thousandths of the output's shorter side.
struct TouchSizeRow {
    TouchSize size;
    int radiusPerMille;
};
const std::vector<TouchSizeRow>& TouchSizeTable();

// The stick's whole travel in button radii, and its dead zone in thousandths of that travel
// (a quarter, as a controller's stick).
inline constexpr int kStickTravelInRadii = 3;  // halves: 1.5 radii
inline constexpr int kDeadZonePerMille = 250;

// `canvas` is where the 640x480 picture lies on the outW x outH output; `third`: the scene
// uses C (the prologue, stage 3's way back to the title), so its button is there.
TouchLayout LayOutTouch(int outW, int outH, const TouchArea& canvas, TouchSize size, bool third);

// The control a touch at (x, y) lands on, if any button: pause first, then the nearest
// button within its reach. nullptr for none.
const TouchButtonPlace* TouchButtonAt(const TouchLayout& layout, int x, int y);
