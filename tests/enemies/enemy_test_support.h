// Shared set-up for the enemy tests: the recording kit, a display speed, the
// eleven sounds, and small readers over what the kit recorded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "actors/mover.h"
#include "frame/frame_clock.h"
#include "frame/sound_table.h"
#include "support/recording_kit.h"

// SpeedTable[i] = perPixel × i: 0.96 is a 60 Hz display, 0.48 a 120 Hz one
// (half mode), 1.0 keeps every speed a whole number.
inline constexpr float kSixtyHz = 0.96f;
inline constexpr float kFastDisplay = 0.48f;
inline constexpr float kWholeSpeeds = 1.0f;

inline void SetSpeeds(float perPixel) {
    for (int i = 1; i < kSpeedTableSize; ++i) SpeedTable[i] = perPixel * static_cast<float>(i);
}

// Fake sound handles 100 + index, so a play names its index.
inline constexpr int kFakeSoundBase = 100;

inline int SoundPlays(const RecordingKit& kit, int index) {
    int plays = 0;
    for (const RecordingKit::SoundCall& call : kit.sounds) {
        if (!call.stop && call.sound == kFakeSoundBase + index) ++plays;
    }
    return plays;
}

inline int Count(const std::vector<int>& values, int value) {
    int n = 0;
    for (int v : values) n += v == value ? 1 : 0;
    return n;
}

inline std::vector<Actor> Actors(const ActorList& list) {
    return std::vector<Actor>(list.begin(), list.end());
}

inline int Trunc(double value) {
    return static_cast<int>(value);
}

// The draw-side picture of an image handle: the file and the region.
inline std::string PathOf(const RecordingKit& kit, int handle) {
    auto it = kit.images.find(handle);
    return it == kit.images.end() ? std::string() : it->second.path;
}

class EnemyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetSpeeds(kSixtyHz);
        for (int i = 0; i <= kSoundBossMusic; ++i) RegisterSound(kFakeSoundBase + i);
    }

    RecordingKitScope scope;
    RecordingKit& kit = scope.kit;
};
