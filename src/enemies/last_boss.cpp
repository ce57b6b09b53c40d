#include "enemies/last_boss.h"

#include "actors/mover.h"
#include "enemies/boss_attacks.h"
#include "enemies/boss_loading.h"
#include "enemies/phase_machine.h"
#include "kit/kit.h"

namespace {

// The last boss never moves: its table is only a clock for the volleys.
constexpr std::array<MovePhase, kBossPhaseCount> kPhases{{
    {120, 0, 0},
    {100, 0, 0},
    {120, 0, 0},
    {40, 0, 0},
    {120, 0, 0},
    {100, 0, 0},
    {120, 0, 0},
    {80, 0, 0},
    {120, 0, 0},
    {100, 0, 0},
    {120, 0, 0},
    {40, 0, 0},
}};

constexpr RegionCut kPictureCuts[] = {{kBossPicture, 0, 0, 500, 480}};
// The animation has three frames of one picture.
constexpr RegionCut kBulletCuts[] = {
    {kBulletPicture, 0, 0, 64, 64},
    {kBulletPicture, 0, 0, 64, 64},
    {kBulletPicture, 0, 0, 64, 64},
};
constexpr PeriodSetting kBulletPeriods[] = {{kBulletPicture, 8}};
constexpr int kFallingPicture = 1;
constexpr int kHomingPicture = 2;
constexpr StripCell kExtraCells[] = {
    {kExtraPicture0 + 1, 0},
    {kExtraPicture0 + 2, 1},
    {kExtraPicture0 + 3, 2},
};
constexpr PeriodSetting kExtraPeriods[] = {
    {kExtraPicture0 + 1, 6},
    {kExtraPicture0 + 2, 6},
    {kExtraPicture0 + 3, 6},
};
constexpr BossImageFiles kImages{
    {"media\\ラスボス３.png", kPictureCuts, {}},
    {"media\\ラスボス弾.png", kBulletCuts, kBulletPeriods},
    {"media\\ザコ軍団２.png", 3, kExtraCells, kExtraPeriods},
};

constexpr Actor kParkedBoss{
    .x = 1020,
    .y = 0,
    .life = 30,
    .width = 500,
    .height = 480,
    .hitWidth = 150,
    .hitHeight = 150,
    .kind = 2,
    .mover = &TheMover<FDrawMover>,
};
// The picture fills the screen from x = 140 on; it enters at the height it was parked at.
constexpr BossEntry kEntry{140, true, 0};

// Every row is a pause, so every row fires.
constexpr PlainVolley kVolleys[] = {{0, 170, 220, &TheMover<FStraightMover>}};

// Special bullets come from near the right edge, wherever the boss is.
constexpr float kAttackX = 600;
constexpr float kAttackY = 240;
// One chance in three: three bullets that climb as one and then rain apart.
constexpr int kFallingChanceMax = 2;
constexpr SpecialShot kFallingTrio[] = {
    {kFallingPicture, 0, 0, 28, {0, 0}, {-1, 18}, &TheMover<FFallingMover>},
    {kFallingPicture, 0, 0, 28, {0, 0}, {-1, 18}, &TheMover<FFallingMover>},
    {kFallingPicture, 0, 0, 28, {0, 0}, {-1, 18}, &TheMover<FFallingMover>},
};
// Otherwise two that part up and down, then home in on the player.
constexpr SpecialShot kHomingPair[] = {
    {kHomingPicture, 0, 0, 20, {0, 0}, {-1, 8}, &TheMover<FChaseMover>},
    {kHomingPicture, 0, 0, 10, {0, 0}, {1, 8}, &TheMover<FChaseMover>},
};

}  // namespace

LastBoss::LastBoss() {
    phases = kPhases;
}

void LastBoss::Load() {
    LoadBoss(*this, kImages);
}

void LastBoss::Reset() {
    ResetBoss(*this, kParkedBoss);
}

void LastBoss::Update(float playerX, float playerY) {
    const Actor& boss = MoveBoss(*this, kEntry);
    FirePlainVolleys(*this, boss, kVolleys);
    if (phaseCountdown == kSpecialAttackCountdown) {
        const bool falling = GetRandom(kFallingChanceMax) == 0;
        ReleaseSpecialAttack(*this,
                             falling ? std::span<const SpecialShot>(kFallingTrio)
                                     : std::span<const SpecialShot>(kHomingPair),
                             kAttackX, kAttackY);
    }
    PassBossLists(*this, playerX, playerY);
}
