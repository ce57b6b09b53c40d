/*
 * Runs LastBoss through Update with scripted random values and checks its plain bullets and its
 * two special attacks. Plain bullets go into the boss's bullet list, while the specials are
 * appended to bossActors behind the boss itself, which is how the tests tell them apart. The value
 * drawn on an attack frame picks the attack: 0 gives the falling trio and 1 the homing pair. A new
 * actor is moved in the frame that creates it, so the expected positions include one step.
 */
#include "enemies/last_boss.h"

#include <vector>

#include "enemy_test_support.h"

namespace {

TEST_F(EnemyTest, LastBossFiresEveryPlainBulletFromTheSamePoint) {
    LastBoss boss;
    boss.Load();
    boss.Reset();
    kit.randomDefault = 1;
    const int vx = Trunc(-static_cast<double>(SpeedTable[8]) * 10);
    int fired = 0;
    // 1192 frames are one full cycle of the movement table at 60 Hz.
    for (int frame = 0; frame < 1192; ++frame) {
        const int before = SoundPlays(kit, kSoundBossShot);
        boss.Update(0, 0);
        if (SoundPlays(kit, kSoundBossShot) == before) continue;
        ++fired;
        const Actor& bullet = *std::prev(boss.bullets.end());
        // The muzzle is at x 310; after one step of 7.6 the bullet stands at 302.4.
        EXPECT_EQ(bullet.x, static_cast<float>(310 + vx / 10.0)) << "frame " << frame;
        EXPECT_EQ(bullet.y, 220);
        EXPECT_EQ(bullet.images, &boss.bulletImages);
        EXPECT_EQ(bullet.width, 32);
        EXPECT_EQ(bullet.hitWidth, 20);
        EXPECT_EQ(bullet.kind, 3);
        EXPECT_EQ(bullet.mover, &TheMover<FStraightMover>);
    }
    EXPECT_EQ(fired, 60);
}

// The new special bullets after one Update (each already moved once).
std::vector<Actor> NewSpecials(LastBoss& boss, std::size_t before) {
    // before is the list size ahead of the attack and must not exceed the current size. The result
    // holds copies, so it stays valid when the list changes.
    std::vector<Actor> all = Actors(boss.bossActors);
    return std::vector<Actor>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
}

TEST_F(EnemyTest, LastBossAttacksInRowZeroWithTheFallingTrio) {
    // A factor of 1.0 makes speeds whole numbers, so one step at table entry 18 is exactly 18
    // pixels.
    SetSpeeds(kWholeSpeeds);
    LastBoss boss;
    boss.Load();
    boss.Reset();
    // Row 0 starts at 120 and tests on its 60th frame, the very first row included.
    for (int i = 0; i < 59; ++i) boss.Update(0, 0);
    EXPECT_EQ(boss.bossActors.Size(), 1u);
    kit.randomValues = {0};
    boss.Update(0, 0);
    // One call in 60 frames, with argument 2: no draw happens before the attack frame.
    EXPECT_EQ(kit.randomCalls, std::vector<int>{2});
    std::vector<Actor> trio = NewSpecials(boss, 1);
    ASSERT_EQ(trio.size(), 3u);
    for (const Actor& a : trio) {
        EXPECT_EQ(a.x, 600);
        EXPECT_EQ(a.y, 240 - 18);  // climbing at S[18]
        EXPECT_EQ(a.timer, 27);
        // Velocity in tenths of a pixel: -180 is 18 pixels up per frame, hence y 222.
        EXPECT_EQ(a.vy, -180);
        EXPECT_EQ(a.angle, 0);
        EXPECT_EQ(a.images, &boss.extraImages[1]);
        EXPECT_EQ(a.kind, 1);
        EXPECT_EQ(a.mover, &TheMover<FFallingMover>);
    }
    EXPECT_EQ(SoundPlays(kit, kSoundBossVolley), 1);
}

TEST_F(EnemyTest, LastBossHomingPairPartsUpAndDown) {
    SetSpeeds(kWholeSpeeds);
    LastBoss boss;
    boss.Load();
    boss.Reset();
    kit.randomDefault = 1;
    for (int i = 0; i < 60; ++i) boss.Update(300, 200);
    std::vector<Actor> pair = NewSpecials(boss, 1);
    ASSERT_EQ(pair.size(), 2u);
    struct Want {
        float y;
        int timer, vy, angle;
    };
    // Angles are thousandths of a radian: 0 for the one going up, 3140 (about half a turn) for the
    // one going down. Both start at y 240 and part by 8 pixels a frame.
    const Want want[] = {{240 - 8, 19, -80, 0}, {240 + 8, 9, 80, 3140}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Actor& a = pair[i];
        EXPECT_EQ(a.x, 600);
        EXPECT_EQ(a.y, want[i].y);
        EXPECT_EQ(a.timer, want[i].timer);
        EXPECT_EQ(a.vx, 0);
        EXPECT_EQ(a.vy, want[i].vy);
        EXPECT_EQ(a.angle, want[i].angle);
        EXPECT_EQ(a.images, &boss.extraImages[2]);
        EXPECT_EQ(a.mover, &TheMover<FChaseMover>);
    }
    EXPECT_EQ(SoundPlays(kit, kSoundBossVolley), 1);
    // Drawn turned, centred on their position.
    std::vector<RecordingKit::Draw> draws = kit.DrawsOf("media\\ザコ軍団２.png");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_TRUE(draws[0].rotated);
    // The cast to float repeats the rounding of a float angle; 3.14 as a double would differ from
    // it by more than this check allows.
    EXPECT_DOUBLE_EQ(draws[1].angle, static_cast<float>(3140 / 1000.0));
}

}  // namespace
