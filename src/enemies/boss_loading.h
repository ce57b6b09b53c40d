// The loading order every boss shares: its picture, its bullet's file, the
// fast-display rewrite of its table, then the strip of extra bullet pictures.
#pragma once

#include "enemies/boss_controller.h"
#include "enemies/enemy_images.h"

// Indices the boss loaders' rows use for the controller's image set arrays.
enum BossImageTarget : int {
    kBossPicture = 0,
    kBulletPicture = 1,
    kExtraPicture0 = 2,  // extraImages[k] is kExtraPicture0 + k
};

struct BossImageFiles {
    ImageFileCuts picture;
    ImageFileCuts bullet;
    ImageStripCells extras;
};

// Throws kEnemyLoadFailure at the first file that fails.
void LoadBoss(BossController& boss, const BossImageFiles& files);
