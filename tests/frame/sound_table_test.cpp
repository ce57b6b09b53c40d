/*
 * Checks how the sound table turns indices into kit calls and how music differs from effects.
 * Music loops and is remembered in CurrentMusic, so asking for it again does nothing; effects are
 * sent to the kit on each call and leave CurrentMusic alone.
 */
#include "frame/sound_table.h"

#include <gtest/gtest.h>

#include "support/recording_kit.h"

namespace {

class SoundTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 11; ++i) {
            // Indices are given out in order of registration from 0, so handle 100 + i sits at
            // index i and a recorded handle shows which entry was played: 103 is index 3.
            EXPECT_EQ(RegisterSound(100 + i), i);
        }
    }
    RecordingKitScope scope;
};

TEST_F(SoundTableTest, MusicStartsOnceAndIsNotRestartedWhileItPlays) {
    EXPECT_EQ(CurrentMusic, -1);
    for (int frame = 0; frame < 5; ++frame) PlayMusic(kSoundTitleMusic);
    // Five requests leave two records, the stop and the start made by the first one.
    ASSERT_EQ(scope.kit.sounds.size(), 2u);
    EXPECT_TRUE(scope.kit.sounds[0].stop);  // stopping -1 is harmless
    EXPECT_EQ(scope.kit.sounds[0].sound, -1);
    EXPECT_EQ(scope.kit.sounds[1].sound, 100);
    EXPECT_EQ(scope.kit.sounds[1].type, kPlayLoop);
    EXPECT_EQ(CurrentMusic, 100);
}

TEST_F(SoundTableTest, NewMusicStopsTheOldOneFirst) {
    PlayMusic(kSoundGameOverMusic);
    // Drops the records of the first start, so the two counted below belong to the switch alone.
    scope.kit.sounds.clear();
    PlayMusic(kSoundTitleMusic);
    ASSERT_EQ(scope.kit.sounds.size(), 2u);
    EXPECT_TRUE(scope.kit.sounds[0].stop);
    EXPECT_EQ(scope.kit.sounds[0].sound, 103);
    EXPECT_EQ(scope.kit.sounds[1].sound, 100);
    EXPECT_EQ(CurrentMusic, 100);
}

TEST_F(SoundTableTest, EffectsPlayOnceFromTheStartEveryCall) {
    PlaySound(kSoundHit);
    PlaySound(kSoundHit);
    ASSERT_EQ(scope.kit.sounds.size(), 2u);
    for (const auto& call : scope.kit.sounds) {
        EXPECT_EQ(call.sound, 107);
        EXPECT_EQ(call.type, kPlayOnce);
    }
    EXPECT_EQ(CurrentMusic, -1);  // effects are not music
}

}  // namespace
