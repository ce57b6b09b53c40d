#include "enemies/second_boss.h"

#include <vector>

#include "enemy_test_support.h"

namespace {

enum class Attack { Column, Fan };

struct Release {
    int cycle;
    int row;
    Attack attack;
    bool operator==(const Release&) const = default;
};

void PrintTo(const Release& r, std::ostream* os) {
    *os << "{cycle " << r.cycle << ", row " << r.row << ", "
        << (r.attack == Attack::Column ? "column" : "fan") << "}";
}

// Runs two cycles with every chance coming up 0 and lists the special attacks.
std::vector<Release> TwoCyclesOfAttacks(RecordingKit& kit, SecondBoss& boss,
                                        std::vector<float>* heights) {
    std::vector<Release> got;
    int cycle = 1;
    bool leftRowZero = false;
    for (;;) {
        const int before = SoundPlays(kit, kSoundBossVolley);
        const std::size_t drawsBefore = kit.randomCalls.size();
        boss.Update(0, 0);
        if (leftRowZero && boss.phaseIndex == 0 && boss.phaseCountdown == 60) {
            if (++cycle > 2) break;
            leftRowZero = false;
        }
        leftRowZero = leftRowZero || boss.phaseIndex != 0;
        if (SoundPlays(kit, kSoundBossVolley) == before) continue;
        const float y = boss.bossActors.First().y;
        heights->push_back(y);
        const Actor& last = *std::prev(boss.bossActors.end());
        got.push_back({cycle, boss.phaseIndex,
                       last.mover == &TheMover<BFallingMover> ? Attack::Column : Attack::Fan});
        // The attack's own draw comes first: 2 for the column, 1 for the fan.
        EXPECT_LT(drawsBefore, kit.randomCalls.size());
        if (drawsBefore < kit.randomCalls.size()) {
            EXPECT_EQ(kit.randomCalls[drawsBefore], y < 300 ? 2 : 1);
        }
    }
    return got;
}

TEST_F(EnemyTest, SecondBossThrowsTheColumnHighAndTheFanLow) {
    SecondBoss boss;
    boss.Load();
    boss.Reset();
    std::vector<float> heights;
    std::vector<Release> got = TwoCyclesOfAttacks(kit, boss, &heights);
    const Attack C = Attack::Column;
    const Attack F = Attack::Fan;
    // Row 0 has none in the first cycle (its countdown starts at 60 and is
    // lowered before the test) but has one in every later cycle; rows 3 and 11
    // never reach 60.
    const std::vector<Release> want = {
        {1, 1, C}, {1, 2, C},  {1, 4, C}, {1, 5, C}, {1, 6, C},  {1, 7, C}, {1, 8, F},
        {1, 9, F}, {1, 10, F}, {2, 0, C}, {2, 1, C}, {2, 2, C},  {2, 4, C}, {2, 5, C},
        {2, 6, C}, {2, 7, C},  {2, 8, F}, {2, 9, F}, {2, 10, F},
    };
    EXPECT_EQ(got, want);
    for (std::size_t i = 0; i < got.size() && i < heights.size(); ++i) {
        EXPECT_EQ(got[i].attack == C, heights[i] < 300) << "attack " << i << " at y " << heights[i];
    }
    // In row 7 the boss has come down 20 times from 36 when it tests.
    ASSERT_GT(heights.size(), 5u);
    EXPECT_EQ(heights[5], 116);
}

TEST_F(EnemyTest, SecondBossReleasesNothingWhenTheChanceFails) {
    kit.randomDefault = 1;
    SecondBoss boss;
    boss.Load();
    boss.Reset();
    for (int i = 0; i < 952; ++i) {
        boss.Update(0, 0);
        ASSERT_EQ(boss.bossActors.Size(), 1u) << "frame " << i;
    }
    EXPECT_EQ(SoundPlays(kit, kSoundBossVolley), 0);
    // The 952nd frame begins row 0 of the next cycle, which tests too.
    EXPECT_EQ(Count(kit.randomCalls, 2), 7);  // rows 1, 2, 4 to 7 and the next row 0
    EXPECT_EQ(Count(kit.randomCalls, 1), 3);  // rows 8 to 10
    EXPECT_EQ(kit.randomCalls.size(), 10u);
}

// Runs until the first special attack and returns the new bullets as they
// stand after that frame's pass (each moved once).
std::vector<Actor> FirstAttack(SecondBoss& boss, Actor* bossThen) {
    while (boss.bossActors.Size() == 1) boss.Update(0, 0);
    *bossThen = boss.bossActors.First();
    std::vector<Actor> all = Actors(boss.bossActors);
    return std::vector<Actor>(all.begin() + 1, all.end());
}

TEST_F(EnemyTest, SecondBossColumnIsFourBulletsAroundTheOrigin) {
    SetSpeeds(kWholeSpeeds);  // S[18] = 18: the column climbs 18 pixels in its first frame
    SecondBoss boss;
    boss.Load();
    boss.Reset();
    Actor b;
    std::vector<Actor> column = FirstAttack(boss, &b);
    // Row 1 (the first pause) at 520 - 2 × 61.
    EXPECT_EQ(boss.phaseIndex, 1);
    EXPECT_EQ(b.x, 398);
    EXPECT_EQ(b.y, 200);
    const int X = 398 + 64;
    const int Y = 200 + 32;
    const int heights[] = {Y + 32, Y + 16, Y - 16, Y - 32};
    ASSERT_EQ(column.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Actor& a = column[i];
        EXPECT_EQ(a.x, X);
        EXPECT_EQ(a.y, heights[i] - 18);
        EXPECT_EQ(a.images, &boss.extraImages[1]);
        EXPECT_EQ(a.life, 1);
        EXPECT_EQ(a.width, 32);
        EXPECT_EQ(a.hitWidth, 24);
        EXPECT_EQ(a.hitHeight, 24);
        EXPECT_EQ(a.kind, 1);
        EXPECT_EQ(a.timer, 27);  // made with 28, one frame flown
        EXPECT_EQ(a.vx, 0);
        EXPECT_EQ(a.vy, -180);
        EXPECT_EQ(a.angle, 0);  // straight up
        EXPECT_EQ(a.mover, &TheMover<BFallingMover>);
    }
    EXPECT_EQ(SoundPlays(kit, kSoundBossVolley), 1);
    EXPECT_EQ(kit.DrawsOf("media\\ザコ軍団１.png").size(), 4u);
}

TEST_F(EnemyTest, SecondBossFanIsFourArcsOfGrowingSteepness) {
    SetSpeeds(kWholeSpeeds);
    SecondBoss boss;
    boss.Load();
    boss.Reset();
    // Below 300 the column's chance is drawn and fails; the fan's comes up 0.
    kit.randomDefault = 1;
    while (boss.bossActors.First().y < 300) boss.Update(0, 0);
    kit.randomDefault = 0;
    Actor b;
    std::vector<Actor> fan = FirstAttack(boss, &b);
    EXPECT_EQ(boss.phaseIndex, 8);
    EXPECT_EQ(b.y, 360);
    const int X = static_cast<int>(b.x) + 64;
    const int Y = 360 + 32;
    const float launch[] = {-12.0f, -18.0f, -24.0f, -30.0f};  // -S[12] × 1, 1.5, 2, 2.5
    ASSERT_EQ(fan.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Actor& a = fan[i];
        EXPECT_EQ(a.vx, -80);
        EXPECT_EQ(a.x, X - 8);
        // One parabola step: up by the launch speed, down by S[9].
        EXPECT_EQ(a.y, Y + launch[i] + 9);
        EXPECT_EQ(a.images, &boss.extraImages[2]);
        EXPECT_EQ(a.kind, 1);
        EXPECT_EQ(a.timer, 0);
        EXPECT_EQ(a.angle, Trunc((std::atan2(launch[i], -8.0) + 1.57) * 1000));
        EXPECT_EQ(a.mover, &TheMover<BPalaboraMover>);
    }
    EXPECT_EQ(SoundPlays(kit, kSoundBossVolley), 1);
}

TEST_F(EnemyTest, SecondBossPlainBulletsComeFromAheadOfTheBoss) {
    SecondBoss boss;
    boss.Load();
    boss.Reset();
    kit.randomDefault = 1;
    while (boss.bullets.Empty()) boss.Update(0, 0);
    const Actor& b = boss.bossActors.First();
    const Actor& bullet = boss.bullets.First();
    const int vx = Trunc(-static_cast<double>(SpeedTable[8]) * 10);
    EXPECT_EQ(boss.phaseIndex, 1);
    EXPECT_EQ(boss.phaseCountdown, 24);
    EXPECT_EQ(bullet.x, static_cast<float>(b.x - 24 + vx / 10.0));
    EXPECT_EQ(bullet.y, b.y + 32);
    EXPECT_EQ(bullet.vx, vx);
    EXPECT_EQ(bullet.kind, 3);
    EXPECT_EQ(bullet.images, &boss.bulletImages);
    EXPECT_EQ(bullet.mover, &TheMover<BStraightMover>);
    EXPECT_EQ(SoundPlays(kit, kSoundBossShot), 1);
}

}  // namespace
