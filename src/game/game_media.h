// The files the game loads for itself, in load order.
#pragma once

#include <array>

inline constexpr int kGameImageCount = 25;
inline constexpr int kGameSoundCount = 11;
// Position in kGameImageFiles before which the scroll copies are placed.
inline constexpr int kScrollSetBeforeImage = 13;

// Images of ShootGame, in the order of ShootGame::ImageSlots().
extern const std::array<const char*, kGameImageCount> kGameImageFiles;
// Sounds by SoundTable index.
extern const std::array<const char*, kGameSoundCount> kGameSoundFiles;
