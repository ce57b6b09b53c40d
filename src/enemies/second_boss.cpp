#include "enemies/second_boss.h"

#include "actors/mover.h"
#include "enemies/boss_attacks.h"
#include "enemies/boss_loading.h"
#include "enemies/phase_machine.h"
#include "kit/kit.h"

namespace {

constexpr std::array<MovePhase, kBossPhaseCount> kPhases{{
    {60, -2, 0},
    {100, 0, 0},
    {60, 2, 0},
    {40, 0, -4},
    {120, -2, 0},
    {100, 0, 0},
    {120, 2, 0},
    {80, 0, 4},
    {60, -2, 0},
    {100, 0, 0},
    {60, 2, 0},
    {40, 0, -4},
}};

constexpr RegionCut kPictureCuts[] = {{kBossPicture, 0, 0, 128, 128}};
// The animation has three frames of one picture.
constexpr RegionCut kBulletCuts[] = {
    {kBulletPicture, 0, 0, 32, 32},
    {kBulletPicture, 0, 0, 32, 32},
    {kBulletPicture, 0, 0, 32, 32},
};
constexpr PeriodSetting kBulletPeriods[] = {{kBulletPicture, 8}};
constexpr int kColumnPicture = 1;
constexpr int kFanPicture = 2;
constexpr StripCell kExtraCells[] = {
    {kExtraPicture0 + kColumnPicture, 0},
    {kExtraPicture0 + kFanPicture, 1},
};
constexpr PeriodSetting kExtraPeriods[] = {
    {kExtraPicture0 + kColumnPicture, 6},
    {kExtraPicture0 + kFanPicture, 6},
};
constexpr BossImageFiles kImages{
    {"media\\ボス２.png", kPictureCuts, {}},
    {"media\\rasubosu.png", kBulletCuts, kBulletPeriods},
    {"media\\ザコ軍団１.png", 2, kExtraCells, kExtraPeriods},
};

constexpr Actor kParkedBoss{
    .x = 1020,
    .y = 200,
    .life = 20,
    .width = 128,
    .height = 96,
    .hitWidth = 100,
    .hitHeight = 80,
    .kind = 2,
    .mover = &TheMover<BDrawMover>,
};
constexpr BossEntry kEntry{520, false, 200};

constexpr PlainVolley kVolleys[] = {{0, -24, 32, &TheMover<BStraightMover>}};

// Both special attacks start 64 pixels right of the boss's corner and 32 below it.
constexpr float kAttackOffsetX = 64;
constexpr float kAttackOffsetY = 32;
// Above this height the boss throws the column, from it on the fan.
constexpr float kColumnBelowY = 300;

// Four bullets around the origin (none at it) that climb for 28 frames, then rain.
constexpr SpecialShot kColumn[] = {
    {kColumnPicture, 0, 32, 28, {0, 0}, {-1, 18}, &TheMover<BFallingMover>},
    {kColumnPicture, 0, 16, 28, {0, 0}, {-1, 18}, &TheMover<BFallingMover>},
    {kColumnPicture, 0, -16, 28, {0, 0}, {-1, 18}, &TheMover<BFallingMover>},
    {kColumnPicture, 0, -32, 28, {0, 0}, {-1, 18}, &TheMover<BFallingMover>},
};
// Four arcs to the left, each launched steeper than the one before.
constexpr SpecialShot kFan[] = {
    {kFanPicture, 0, 0, 0, {-1, 8}, {-1.0f, 12}, &TheMover<BPalaboraMover>},
    {kFanPicture, 0, 0, 0, {-1, 8}, {-1.5f, 12}, &TheMover<BPalaboraMover>},
    {kFanPicture, 0, 0, 0, {-1, 8}, {-2.0f, 12}, &TheMover<BPalaboraMover>},
    {kFanPicture, 0, 0, 0, {-1, 8}, {-2.5f, 12}, &TheMover<BPalaboraMover>},
};

// Which attack the boss's height allows, and the GetRandom bound that must come up 0.
struct SpecialAttack {
    int randomMax;
    std::span<const SpecialShot> shots;
};
constexpr SpecialAttack kHighAttack{2, kColumn};
constexpr SpecialAttack kLowAttack{1, kFan};

}  // namespace

SecondBoss::SecondBoss() {
    phases = kPhases;
}

void SecondBoss::Load() {
    LoadBoss(*this, kImages);
}

void SecondBoss::Reset() {
    ResetBoss(*this, kParkedBoss);
}

void SecondBoss::Update(float playerX, float playerY) {
    const Actor& boss = MoveBoss(*this, kEntry);
    FirePlainVolleys(*this, boss, kVolleys);
    if (phaseCountdown == kSpecialAttackCountdown) {
        // The origin is a whole pixel.
        const int originX = static_cast<int>(boss.x + kAttackOffsetX);
        const int originY = static_cast<int>(boss.y + kAttackOffsetY);
        const SpecialAttack& attack = boss.y < kColumnBelowY ? kHighAttack : kLowAttack;
        if (GetRandom(attack.randomMax) == 0) {
            ReleaseSpecialAttack(*this, attack.shots, static_cast<float>(originX),
                                 static_cast<float>(originY));
        }
    }
    PassBossLists(*this, playerX, playerY);
}
