// The frame counter and the speed calibration every moving thing reads.
#pragma once

#include <cstdint>

// Main-loop iterations since start; drives every animation.
extern std::uint32_t FrameCount;

// SpeedTable[i]: per-frame step of something moving i pixels per 60 Hz frame.
// Entry 0 stays 0; 1 to 19 are filled once by CalibrateSpeed.
inline constexpr int kSpeedTableSize = 20;
extern float SpeedTable[kSpeedTableSize];

// Times 29 flips and fills SpeedTable from them.
void CalibrateSpeed();

// True on fast displays (about 87 Hz and up), where the bosses slow their tables.
bool IsHalfMode();

// Puts FrameCount, SpeedTable, SoundTable and CurrentMusic back to their
// program-start values (for tests).
void ResetFrameGlobals();
