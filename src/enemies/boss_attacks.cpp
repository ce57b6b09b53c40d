#include "enemies/boss_attacks.h"

#include <cmath>

#include "enemies/phase_machine.h"
#include "frame/frame_clock.h"
#include "frame/sound_table.h"

namespace {

// Velocities are kept in tenths of a pixel, truncated toward zero.
int Tenths(double pixelsPerFrame) {
    return static_cast<int>(pixelsPerFrame * 10);
}

// The pictures point up: a quarter turn (as the game has always rounded it)
// lines them up with the direction of motion.
constexpr double kQuarterTurn = 1.57;

Actor PlainBullet(const BossController& boss, float x, float y, const BaseMover* mover) {
    Actor bullet;
    bullet.x = x;
    bullet.y = y;
    bullet.images = &boss.bulletImages;
    bullet.life = 1;
    bullet.width = 32;
    bullet.height = 32;
    bullet.hitWidth = 20;
    bullet.hitHeight = 20;
    bullet.kind = 3;  // hurts the player, cannot be shot down
    bullet.vx = Tenths(-static_cast<double>(SpeedTable[8]));
    bullet.mover = mover;
    return bullet;
}

}  // namespace

void FirePlainVolleys(BossController& boss, const Actor& leader,
                      std::span<const PlainVolley> volleys) {
    const MovePhase& row = boss.phases[static_cast<std::size_t>(boss.phaseIndex)];
    if (!IsFiringCount(boss.phaseCountdown)) return;
    for (const PlainVolley& volley : volleys) {
        if (row.stepX + row.stepY != volley.stepSum) continue;
        boss.bullets.Append(
            PlainBullet(boss, leader.x + volley.offsetX, leader.y + volley.offsetY, volley.mover));
        PlaySound(kSoundBossShot);
    }
}

float SpeedOf(ScaledSpeed speed) {
    return speed.factor * SpeedTable[static_cast<std::size_t>(speed.speedIndex)];
}

void SpawnSpecialBullet(BossController& boss, const ImageSetArray& images, float x, float y,
                        int timer, float hSpeed, float vSpeed, const BaseMover& mover) {
    Actor bullet;
    bullet.x = x;
    bullet.y = y;
    bullet.images = &images;
    bullet.life = 1;
    bullet.width = 32;
    bullet.height = 32;
    bullet.hitWidth = 24;
    bullet.hitHeight = 24;
    bullet.kind = 1;  // destroyed by any contact, scores when shot
    bullet.timer = timer;
    bullet.vx = Tenths(hSpeed);
    bullet.vy = Tenths(vSpeed);
    bullet.angle = static_cast<int>(
        (std::atan2(static_cast<double>(vSpeed), static_cast<double>(hSpeed)) + kQuarterTurn) *
        1000);
    bullet.mover = &mover;
    boss.bossActors.Append(bullet);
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
