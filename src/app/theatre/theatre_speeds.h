// The theatre's speeds, keys 1 to 6: slow motion presents each frame several
// times, fast speeds show one frame in several.
#pragma once

#include <array>

struct TheatreSpeed {
    const char* name;
    int presentsPerFrame;  // slow motion: each frame shown this many times
    int framesPerPresent;  // fast: one frame in this many is drawn and shown
};

inline constexpr std::array<TheatreSpeed, 6> kTheatreSpeeds{{
    {"0.25x", 4, 1},
    {"0.5x", 2, 1},
    {"1x", 1, 1},
    {"2x", 1, 2},
    {"4x", 1, 4},
    {"8x", 1, 8},
}};
inline constexpr int kTheatreNormalSpeed = 2;
