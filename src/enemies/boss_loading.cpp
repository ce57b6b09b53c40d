#include "enemies/boss_loading.h"

#include <array>

#include "enemies/phase_machine.h"

void LoadBoss(BossController& boss, const BossImageFiles& files) {
    const std::array<ImageSetArray*, 2 + kBossExtraImageCount> targets{
        &boss.bossImages,     &boss.bulletImages,   &boss.extraImages[0], &boss.extraImages[1],
        &boss.extraImages[2], &boss.extraImages[3], &boss.extraImages[4],
    };
    LoadImageCuts(files.picture, targets);
    LoadImageCuts(files.bullet, targets);
    // The calibration has run before any Load, so the display speed is known here.
    ApplyHalfModeRewrite(boss.phases);
    LoadStripCells(files.extras, targets);
}
