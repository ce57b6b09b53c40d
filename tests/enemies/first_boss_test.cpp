/*
 * Drives a real FirstBoss frame by frame through Update and checks when it fires, how far row 0
 * carries it, what a new bullet looks like and what Reset leaves behind. Shots are found by
 * comparing the count of boss-shot sounds before and after a frame; the bullet itself is then the
 * last one in the boss's list. Each test calls Load and then Reset before the first Update, and
 * the speed table must be set before Load.
 */
#include "enemies/first_boss.h"

#include <array>

#include "enemy_test_support.h"

namespace {

struct RowVolleys {
    std::array<int, 12> straight;  // volley A per row
    std::array<int, 12> dropping;  // volley B per row
};

struct VolleyCase {
    const char* mode;
    float speed;
    RowVolleys want;
};

// Bullets fired in each row over the first cycle, told apart by their mover.
RowVolleys FirstCycleVolleys(RecordingKit& kit, FirstBoss& boss) {
    // The braces zero both arrays; a std::array without them would start with undefined counts.
    RowVolleys got{};
    // The boss starts in row 0, so being there ends the loop only after it has been in another
    // row.
    bool leftRowZero = false;
    while (!(leftRowZero && boss.phaseIndex == 0)) {
        // The difference of two counts isolates this frame, so sounds from the previous speed's
        // run do no harm.
        const int soundsBefore = SoundPlays(kit, kSoundBossShot);
        boss.Update(0, 0);
        leftRowZero = leftRowZero || boss.phaseIndex != 0;
        const int fired = SoundPlays(kit, kSoundBossShot) - soundsBefore;
        if (fired == 0) continue;
        EXPECT_EQ(fired, 1);
        const Actor& bullet = *std::prev(boss.bullets.end());
        // Read after Update and still the firing row: a shot at countdown 0 comes one frame before
        // the change of row.
        auto row = static_cast<std::size_t>(boss.phaseIndex);
        if (bullet.mover == &TheMover<StraightMover>) ++got.straight[row];
        if (bullet.mover == &TheMover<UeshotMover>) ++got.dropping[row];
    }
    return got;
}

TEST_F(EnemyTest, FirstBossFiresItsVolleysByRowAndCountdown) {
    const VolleyCase cases[] = {
        // Five shots in the long rows (24, 18, 12, 6, 0), four in the 20-frame pauses.
        {"60 Hz",
         kSixtyHz,
         {{5, 0, 0, 5, 5, 0, 0, 0, 5, 0, 0, 5}, {0, 4, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0}}},
        // No row sums to -4 any more; the 40-frame pauses fire five each.
        {"half mode", kFastDisplay, {{}, {0, 5, 0, 0, 0, 5, 0, 0, 0, 5, 0, 0}}},
    };
    for (const VolleyCase& c : cases) {
        SCOPED_TRACE(c.mode);
        SetSpeeds(c.speed);
        FirstBoss boss;
        boss.Load();
        boss.Reset();
        RowVolleys got = FirstCycleVolleys(kit, boss);
        EXPECT_EQ(got.straight, c.want.straight);
        EXPECT_EQ(got.dropping, c.want.dropping);
    }
}

TEST_F(EnemyTest, FirstBossRowZeroMoves121TimesAndEndsAt36) {
    FirstBoss boss;
    boss.Load();
    boss.Reset();
    int frames = 0;
    // Countdown 120 gives 120 frames down to 0 and one more that moves and changes the row: 520 -
    // 4 × 121 = 36. That last frame already loads row 1's countdown of 20.
    while (boss.phaseIndex == 0) {
        boss.Update(0, 0);
        ++frames;
    }
    EXPECT_EQ(frames, 121);
    EXPECT_EQ(boss.bossActors.First().x, 36);
    EXPECT_EQ(boss.phaseCountdown, 20);
}

TEST_F(EnemyTest, FirstBossBulletIsMovedAndDrawnInTheFrameItIsFired) {
    FirstBoss boss;
    boss.Load();
    boss.Reset();
    // Row 0 reaches countdown 24 on its 96th frame, with the boss at 520 - 4 × 96.
    for (int i = 0; i < 96; ++i) boss.Update(0, 0);
    ASSERT_EQ(boss.bullets.Size(), 1u);
    const Actor& bullet = boss.bullets.First();
    EXPECT_EQ(boss.bossActors.First().x, 136);
    // Velocities are stored as whole tenths of a pixel: 7.68 × 10 is cut to 76, so the bullet
    // moves 7.6 a frame, from 136 to 128.4.
    const int vx = Trunc(-static_cast<double>(SpeedTable[8]) * 10);
    EXPECT_EQ(bullet.vx, vx);
    EXPECT_EQ(bullet.vy, 0);
    EXPECT_EQ(bullet.x, static_cast<float>(136 + vx / 10.0));
    EXPECT_EQ(bullet.y, 232);
    EXPECT_EQ(bullet.images, &boss.bulletImages);
    EXPECT_EQ(bullet.life, 1);
    EXPECT_EQ(bullet.width, 32);
    EXPECT_EQ(bullet.height, 32);
    EXPECT_EQ(bullet.hitWidth, 20);
    EXPECT_EQ(bullet.hitHeight, 20);
    EXPECT_EQ(bullet.kind, 3);
    std::vector<RecordingKit::Draw> draws = kit.DrawsOf("media\\teki01.bmp");
    // A single draw in all 96 frames shows that the bullet is drawn in its firing frame and that
    // none came before it.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].x, 128);  // 136 - 7.6
    EXPECT_EQ(draws[0].y, 232);
    EXPECT_EQ(SoundPlays(kit, kSoundBossShot), 1);
}

TEST_F(EnemyTest, FirstBossResetDuringTheFightClearsEverythingQuietly) {
    FirstBoss boss;
    boss.Load();
    boss.Reset();
    for (int i = 0; i < 300; ++i) boss.Update(0, 0);
    // Makes sure there is something for Reset to clear.
    ASSERT_FALSE(boss.bullets.Empty());
    // Drops the fight's records, so the last two checks see only what Reset does.
    kit.ClearRecords();
    boss.Reset();
    EXPECT_TRUE(boss.bullets.Empty());
    ASSERT_EQ(boss.bossActors.Size(), 1u);
    EXPECT_EQ(boss.bossActors.First().x, 1020);
    EXPECT_EQ(boss.phaseIndex, 0);
    EXPECT_EQ(boss.phaseCountdown, 120);
    EXPECT_TRUE(kit.sounds.empty());
    EXPECT_TRUE(kit.draws.empty());
}

}  // namespace
