/*
 * Follows explosions from loading their image strips to leaving the list, checked against a table
 * with one row per type. Load has to come before Spawn, which plays a sound and appends an actor
 * whose life is its number of frames. Update then draws it and takes one life off. The actor has
 * no mover and carries its type in timer.
 */
#include "actors/explosions.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "frame/frame_clock.h"
#include "frame/sound_table.h"
#include "support/recording_kit.h"

namespace {

// What is expected of one type: cells is the number of images in its strip, size a cell's side in
// pixels, period the frames an image stays up, and frames the number of updates that draw it.
struct TypeRow {
    int type;
    std::string path;
    int cells;
    int size;
    unsigned period;
    int frames;
    int sound;
};
// The life need not be one full cycle: 4 cells of 4 frames make 16, exactly one; 4 of 6 make 24,
// shown twice in 48; 14 of 8 make 112, more than the 84 frames the type lives.
const std::vector<TypeRow> kTypeRows = {
    {0, "media\\bakuen.bmp", 4, 32, 4, 16, kSoundSmallExplosion},
    {1, "media\\bakuenj.bmp", 4, 48, 6, 48, kSoundExplosion},
    {2, "media\\bossbaku.bmp", 14, 96, 8, 84, kSoundExplosion},
};
constexpr int kFirstSoundHandle = 100;

class ExplosionsTest : public ::testing::Test {
  protected:
    ExplosionsTest() {
        // Handles are registered in table order, so sound constant n answers with handle 100 + n.
        for (int i = 0; i < 11; ++i) RegisterSound(kFirstSoundHandle + i);
    }

    const ImageSet& SetOf(int type) const {
        return explosions.explosionImages.sets.at(static_cast<std::size_t>(type));
    }

    RecordingKitScope scope;
    RecordingKit& kit = scope.kit;
    Explosions explosions;
};

TEST_F(ExplosionsTest, LoadCutsEachStripIntoItsSet) {
    explosions.Load();
    ASSERT_EQ(explosions.explosionImages.sets.size(), 3u);
    for (const TypeRow& row : kTypeRows) {
        SCOPED_TRACE(row.path);
        const ImageSet& set = SetOf(row.type);
        EXPECT_EQ(set.period, row.period);
        ASSERT_EQ(set.handles.size(), static_cast<std::size_t>(row.cells));
        for (int i = 0; i < row.cells; ++i) {
            const auto& image = kit.images.at(set.handles[i]);
            EXPECT_EQ(image.path, row.path);
            EXPECT_EQ(image.cell, i);
            EXPECT_EQ(image.w, row.size);
            EXPECT_EQ(image.h, row.size);
        }
    }
    // The large strip is 8 across and 2 down.
    const auto& ninth = kit.images.at(SetOf(2).handles[8]);
    // Cell 8 opens the second row: x = 8 % 8 * 96 = 0 and y = 8 / 8 * 96 = 96.
    EXPECT_EQ(ninth.x, 0);
    EXPECT_EQ(ninth.y, 96);
}

TEST_F(ExplosionsTest, AnyMissingStripThrowsMinusThree) {
    for (const TypeRow& row : kTypeRows) {
        SCOPED_TRACE(row.path);
        // Assigning the whole list leaves one path failing per round, and a fresh object starts
        // without the sets of the round before.
        kit.failingPaths = {row.path};
        Explosions fresh;
        try {
            fresh.Load();
            ADD_FAILURE() << "no throw";
        } catch (int code) {
            EXPECT_EQ(code, -3);
        }
    }
}

TEST_F(ExplosionsTest, EachTypePlaysItsSoundAndShowsItsFrames) {
    explosions.Load();
    for (const TypeRow& row : kTypeRows) {
        SCOPED_TRACE(row.path);
        kit.ClearRecords();
        FrameCount = 3;
        explosions.Spawn(row.type, 10.9f, -0.5f);
        ASSERT_EQ(kit.sounds.size(), 1u);
        EXPECT_EQ(kit.sounds[0].sound, kFirstSoundHandle + row.sound);
        EXPECT_EQ(kit.sounds[0].type, kPlayOnce);

        const Actor& e = explosions.explosionList.First();
        EXPECT_EQ(e.images, &explosions.explosionImages);
        EXPECT_EQ(e.life, row.frames);
        EXPECT_EQ(e.width, row.size);
        EXPECT_EQ(e.height, row.size);
        EXPECT_EQ(e.timer, row.type);
        EXPECT_EQ(e.mover, nullptr);
        EXPECT_EQ(e.kind, 0);

        // The frame clock is advanced by hand, after each update, since Update does not do it.
        for (int n = 0; n < row.frames; ++n, ++FrameCount) explosions.Update();
        auto draws = kit.DrawsOf(row.path);
        ASSERT_EQ(draws.size(), static_cast<std::size_t>(row.frames));
        EXPECT_EQ(kit.draws.size(), draws.size());
        // The spawn position 10.9, -0.5 is cut toward zero.
        for (const auto& d : draws) {
            EXPECT_EQ(d.x, 10);
            EXPECT_EQ(d.y, 0);
            EXPECT_TRUE(d.transparent);
        }
        // The image follows the frame clock, not the explosion's age.
        EXPECT_EQ(draws[0].image, SetOf(row.type).handles[3 / row.period % row.cells]);
        ASSERT_EQ(explosions.explosionList.Size(), 1u);

        // Life is 0 by now but the actor is still listed; it takes one more update, which draws
        // nothing, to remove it.
        explosions.Update();
        EXPECT_TRUE(explosions.explosionList.Empty());
        EXPECT_EQ(kit.draws.size(), draws.size());
    }
}

TEST_F(ExplosionsTest, AFinishedExplosionLeavesWithoutDisturbingTheOthers) {
    explosions.Load();
    explosions.Spawn(0, 0, 0);
    explosions.Update();
    explosions.Spawn(2, 50, 0);
    explosions.Spawn(0, 100, 0);
    // The first small explosion has 15 of its 16 draws left, so the 16th round removes it. The
    // second small one ends that round with life 0, still listed, and the large one with 84 - 16 =
    // 68.
    for (int i = 0; i < 16; ++i) explosions.Update();
    // The first small one has gone; the other two were drawn every time.
    ASSERT_EQ(explosions.explosionList.Size(), 2u);
    EXPECT_EQ(explosions.explosionList.First().x, 50);
    EXPECT_EQ(explosions.explosionList.First().life, 84 - 16);
    EXPECT_EQ(explosions.explosionList.begin()->timer, 2);
    EXPECT_EQ(std::next(explosions.explosionList.begin())->life, 0);
    EXPECT_EQ(kit.DrawsOf("media\\bakuen.bmp").size(), 16u + 16u);
    EXPECT_EQ(kit.DrawsOf("media\\bossbaku.bmp").size(), 16u);
}

}  // namespace
