/*
 * Turns attack data into bullets in the boss's two lists: plain volleys go into bullets, special
 * shots into bossActors behind the boss. FirePlainVolleys reads the row and countdown, so the
 * table must already be stepped for this frame. Launch speeds come from SpeedTable, so without a
 * prior CalibrateSpeed they would all be zero.
 */
#include "enemies/boss_attacks.h"

#include <cmath>

#include "enemies/phase_machine.h"
#include "frame/frame_clock.h"
#include "frame/sound_table.h"

namespace {

// Velocities are kept in tenths of a pixel, truncated toward zero.
int Tenths(double pixelsPerFrame) {
    // 7.73 becomes 77 and -7.73 becomes -77; speeds below a tenth of a pixel become 0.
    return static_cast<int>(pixelsPerFrame * 10);
}

// The pictures point up: a quarter turn (as the game has always rounded it)
// lines them up with the direction of motion.
constexpr double kQuarterTurn = 1.57;

Actor PlainBullet(const BossController& boss, float x, float y, const BaseMover* mover) {
    return Actor{.x = x,
                 .y = y,
                 .images = &boss.bulletImages,
                 .life = 1,
                 .width = 32,
                 .height = 32,
                 .hitWidth = 20,
                 .hitHeight = 20,
                 .kind = 3,  // hurts the player, cannot be shot down
                 .vx = Tenths(-static_cast<double>(SpeedTable[8])),
                 .mover = mover};
}

}  // namespace

void FirePlainVolleys(BossController& boss, const Actor& leader,
                      std::span<const PlainVolley> volleys) {
    const MovePhase& row = boss.phases[static_cast<std::size_t>(boss.phaseIndex)];
    if (!IsFiringCount(boss.phaseCountdown)) return;
    for (const PlainVolley& volley : volleys) {
        // A left row (-4, 0) and an up row (0, -4) both sum to -4 and share a volley; a pause sums
        // to 0.
        if (row.stepX + row.stepY != volley.stepSum) continue;
        boss.bullets.Append(
            PlainBullet(boss, leader.x + volley.offsetX, leader.y + volley.offsetY, volley.mover));
        PlaySound(kSoundBossShot);
    }
}

// A negative factor means left or up, and index 0 gives no motion on that axis. The index is
// unchecked and must be 0 to 19.
float SpeedOf(ScaledSpeed speed) {
    return speed.factor * SpeedTable[static_cast<std::size_t>(speed.speedIndex)];
}

// Keeps the addresses of images and mover, so both must outlive the bullet. The angle is in
// thousandths of a radian: straight left gives (3.1416 + 1.57) * 1000 = 4711, straight up gives 0.
void SpawnSpecialBullet(BossController& boss, const ImageSetArray& images, float x, float y,
                        int timer, float hSpeed, float vSpeed, const BaseMover& mover) {
    boss.bossActors.Append(Actor{
        .x = x,
        .y = y,
        .images = &images,
        .life = 1,
        .width = 32,
        .height = 32,
        .hitWidth = 24,
        .hitHeight = 24,
        .kind = 1,  // destroyed by any contact, scores when shot
        .timer = timer,
        .vx = Tenths(hSpeed),
        .vy = Tenths(vSpeed),
        .angle = static_cast<int>(
            (std::atan2(static_cast<double>(vSpeed), static_cast<double>(hSpeed)) + kQuarterTurn) *
            1000),
        .mover = &mover});
}

void ReleaseSpecialAttack(BossController& boss, std::span<const SpecialShot> shots, float originX,
                          float originY) {
    for (const SpecialShot& shot : shots) {
        SpawnSpecialBullet(boss, boss.extraImages[static_cast<std::size_t>(shot.extraImage)],
                           originX + shot.offsetX, originY + shot.offsetY, shot.timer,
                           SpeedOf(shot.hSpeed), SpeedOf(shot.vSpeed), *shot.mover);
    }
    PlaySound(kSoundBossVolley);
}
