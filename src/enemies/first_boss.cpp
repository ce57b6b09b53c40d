/*
 * Runs a boss that follows a movement table and fires plain volleys, with no special attack. The
 * tables here feed the shared boss functions: LoadBoss fills the pictures and may rewrite the row
 * table, ResetBoss parks the boss, and Update moves, fires and then passes the lists. Load has to
 * come before Reset, because Reset copies the first countdown from the table that Load may have
 * changed.
 */
#include "enemies/first_boss.h"

#include "actors/mover.h"
#include "enemies/boss_attacks.h"
#include "enemies/boss_loading.h"
#include "enemies/phase_machine.h"

namespace {

// Left, pause, right, then up; then down; then up again: one cycle is 952
// frames and ends 4 pixels higher than it began.
constexpr std::array<MovePhase, kBossPhaseCount> kPhases{{
    {120, -4, 0},
    {20, 0, 0},
    {120, 4, 0},
    {40, 0, -4},
    {120, -4, 0},
    {20, 0, 0},
    {120, 4, 0},
    {80, 0, 4},
    {120, -4, 0},
    {20, 0, 0},
    {120, 4, 0},
    {40, 0, -4},
}};

constexpr RegionCut kPictureCuts[] = {{kBossPicture, 0, 0, 128, 128}};
// The first rectangle fills extraImages[0]; the other three are the frames of the plain bullet.
constexpr RegionCut kBulletCuts[] = {
    {kExtraPicture0, 0, 96, 32, 32},
    {kBulletPicture, 32, 96, 32, 32},
    {kBulletPicture, 64, 96, 32, 32},
    {kBulletPicture, 96, 96, 32, 32},
};
constexpr PeriodSetting kBulletPeriods[] = {{kBulletPicture, 8}};
constexpr StripCell kExtraCells[] = {
    {kExtraPicture0 + 1, 0}, {kExtraPicture0 + 1, 1}, {kExtraPicture0 + 2, 2},
    {kExtraPicture0 + 2, 3}, {kExtraPicture0 + 3, 4}, {kExtraPicture0 + 3, 5},
    {kExtraPicture0 + 4, 6}, {kExtraPicture0 + 4, 7},
};
constexpr PeriodSetting kExtraPeriods[] = {
    {kExtraPicture0 + 1, 6},
    {kExtraPicture0 + 2, 6},
    {kExtraPicture0 + 3, 6},
    {kExtraPicture0 + 4, 6},
};
constexpr BossImageFiles kImages{
    {"media\\ボス１.png", kPictureCuts, {}},
    {"media\\teki01.bmp", kBulletCuts, kBulletPeriods},
    {"media\\zako01.bmp", 8, kExtraCells, kExtraPeriods},
};

constexpr Actor kParkedBoss{
    .x = 1020,
    .y = 200,
    .life = 15,
    .width = 128,
    .height = 96,
    .hitWidth = 100,
    .hitHeight = 96,
    .kind = 2,
    .mover = &TheMover<DrawMover>,
};
// The first step follows in the same frame, so at normal pace the boss is first drawn from x =
// 516. Row 0 ends at 520 - 121 * 4 = 36.
constexpr BossEntry kEntry{520, false, 200};

// A: straight left while moving left or up; B: dropping while paused.
constexpr PlainVolley kVolleys[] = {
    {-4, 0, 32, &TheMover<StraightMover>},
    {0, 0, 32, &TheMover<UeshotMover>},
};

}  // namespace

FirstBoss::FirstBoss() {
    // A copy per object, since Load may rewrite the rows while kPhases stays constant.
    phases = kPhases;
}

void FirstBoss::Load() {
    LoadBoss(*this, kImages);
}

void FirstBoss::Reset() {
    ResetBoss(*this, kParkedBoss);
}

void FirstBoss::Update(float playerX, float playerY) {
    const Actor& boss = MoveBoss(*this, kEntry);
    FirePlainVolleys(*this, boss, kVolleys);
    PassBossLists(*this, playerX, playerY);
}
