// The window's size at start-up: a whole multiple of 640x480 that the
// display's usable area (without panels and docks) can hold.
#pragma once

struct ScaledWindowSize {
    int width = 0;
    int height = 0;
    int scale = 1;         // the multiple used
    bool clamped = false;  // smaller than asked for
};

// scale is taken as 1..8; a usable area of 0 (unknown) clamps nothing.
ScaledWindowSize WindowSizeForScale(int scale, int usableW, int usableH);
