// The bosses' attacks as data: plain volleys tied to the current row, and
// special bullets released as a set from one point.
#pragma once

#include <span>

#include "actors/actor.h"
#include "actors/mover.h"
#include "enemies/boss_controller.h"

// A plain volley fires on the firing counts of every row whose steps add up to
// `stepSum`; its bullets start at the boss's corner plus the offset and fly
// with `mover` at SpeedTable[8] to the left.
struct PlainVolley {
    int stepSum;
    float offsetX;
    float offsetY;
    const BaseMover* mover;
};

// Fires every matching volley for the current row and countdown, each bullet
// followed by the boss-shot sound.
void FirePlainVolleys(BossController& boss, const Actor& leader,
                      std::span<const PlainVolley> volleys);

// A speed in pixels per frame that follows the display: factor × SpeedTable[index].
struct ScaledSpeed {
    float factor;
    int speedIndex;
};
float SpeedOf(ScaledSpeed speed);

// One special bullet of an attack: which extra picture, where from the
// attack's origin, how long it keeps its launch velocity, and its mover.
struct SpecialShot {
    int extraImage;
    float offsetX;
    float offsetY;
    int timer;
    ScaledSpeed hSpeed;
    ScaledSpeed vSpeed;
    const BaseMover* mover;
};

// Appends one special bullet behind the boss. Speeds are pixels per frame;
// the bullet's angle points along them for the movers that draw it turned.
void SpawnSpecialBullet(BossController& boss, const ImageSetArray& images, float x, float y,
                        int timer, float hSpeed, float vSpeed, const BaseMover& mover);

// Spawns every shot from the origin, in order, then plays the volley sound once.
void ReleaseSpecialAttack(BossController& boss, std::span<const SpecialShot> shots, float originX,
                          float originY);
