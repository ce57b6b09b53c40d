/*
 * Spawns single bullets through SpawnSpecialBullet into a loaded second boss and compares the
 * newest actor with values worked out by hand. Update is not called, so position and timer must
 * come back just as passed in, and the actor list grows by one per case.
 */
#include <cmath>

#include "enemies/boss_attacks.h"
#include "enemies/second_boss.h"
#include "enemy_test_support.h"

namespace {

struct SpeedCase {
    float h, v;
    int vx, vy, angle;
};

TEST_F(EnemyTest, SpecialBulletKeepsTenthsAndPointsAlongItsSpeed) {
    const SpeedCase cases[] = {
        {0, -17.28f, 0, -172, 0},   // straight up: -1.5708 + 1.57 truncates to 0
        {0, 7.68f, 0, 76, 3140},    // straight down: half a turn
        {7.68f, 0, 76, 0, 1570},    // right
        {-7.68f, 0, -76, 0, 4711},  // left
        {-8, -12, -80, -120, -588}, {0.05f, -0.05f, 0, 0, 784},
    };
    SecondBoss boss;
    boss.Load();
    boss.Reset();
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.h << ", " << c.v);
        const std::size_t before = boss.bossActors.Size();
        SpawnSpecialBullet(boss, boss.extraImages[2], 123.5f, 45.25f, 17, c.h, c.v,
                           TheMover<BPalaboraMover>);
        ASSERT_EQ(boss.bossActors.Size(), before + 1);
        const Actor& a = *std::prev(boss.bossActors.end());
        EXPECT_EQ(a.vx, c.vx);
        EXPECT_EQ(a.vy, c.vy);
        EXPECT_EQ(a.angle, c.angle);
        EXPECT_EQ(a.x, 123.5f);
        EXPECT_EQ(a.y, 45.25f);
        EXPECT_EQ(a.timer, 17);
        EXPECT_EQ(a.images, &boss.extraImages[2]);
        EXPECT_EQ(a.life, 1);
        EXPECT_EQ(a.width, 32);
        EXPECT_EQ(a.height, 32);
        EXPECT_EQ(a.hitWidth, 24);
        EXPECT_EQ(a.hitHeight, 24);
        EXPECT_EQ(a.kind, 1);
        EXPECT_EQ(a.blink, 0);
        EXPECT_EQ(a.mover, &TheMover<BPalaboraMover>);
    }
    // The boss stays first.
    EXPECT_EQ(boss.bossActors.First().mover, &TheMover<BDrawMover>);
}

}  // namespace
