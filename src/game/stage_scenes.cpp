// The three stages: a scrolling phase with small enemies, the warning banner
// and the boss fight in stages 1 and 2; the banner and the last boss in stage 3.
#include "frame/sound_table.h"
#include "game/shoot_game.h"
#include "kit/kit.h"

namespace {

constexpr int kWarningFrom = 2400;  // first frame of the banner
constexpr int kBossAfter = 2700;    // the boss fight runs while sceneFrames is greater
constexpr int kStage3WarningFrames = 300;
constexpr int kWarningY = 30;
constexpr int kWarningStep = 3;
constexpr int kWarningStartX = 640;
constexpr int kScrollWrapAt = -640;
constexpr int kScrollWrapBy = 1280;

constexpr int kOpaque = 0;
constexpr int kTransparent = 1;

constexpr int kExplosionCharacter = 1;
constexpr int kExplosionBoss = 2;
constexpr float kLastBossExplosionX = 240;
constexpr float kLastBossExplosionY = 200;

constexpr int kBossHeartsSecondBoss = 20;
constexpr int kBossHeartsLastBoss = 30;

bool Destroyed(const ActorList& list) {
    return list.First().life < 1;
}

}  // namespace

void ShootGame::SpawnAtCharacter(int type) {
    const Actor& hero = player.heroList.First();
    explosions.Spawn(type, hero.x, hero.y);
}

void ShootGame::SpawnAtBoss(const BossController& boss, int type) {
    const Actor& actor = boss.bossActors.First();
    explosions.Spawn(type, actor.x, actor.y);
}

void ShootGame::ScrollOrWarn(int background) {
    if (sceneFrames >= kWarningFrom) {
        DrawImage(warningX, kWarningY, warningImage, kTransparent);
        warningX -= kWarningStep;
        zakoArmy.Reset();
        sceneFrames += 1;
        return;
    }
    scrollX1 -= 1;
    scrollX2 -= 1;
    PlayMusic(kSoundStageMusic);
    DrawImage(scrollX1, 0, background, kOpaque);
    DrawImage(scrollX2, 0, background, kOpaque);
    // Only one copy wraps per frame; the two always stay 640 apart.
    if (scrollX1 <= kScrollWrapAt) {
        scrollX1 += kScrollWrapBy;
    } else if (scrollX2 <= kScrollWrapAt) {
        scrollX2 += kScrollWrapBy;
    }
    const Actor& hero = player.heroList.First();
    zakoArmy.Update(hero.x, hero.y);
    sceneFrames += 1;
}

bool ShootGame::InBossFight() const {
    switch (CurrentState()) {
        case kStateStage1:
        case kStateStage2:
            return sceneFrames > kBossAfter;
        case kStateStage3:
            return sceneFrames >= kStage3WarningFrames;
        default:
            return false;
    }
}

void ShootGame::Stage1Scene() {
    if (sceneFrames > kBossAfter) {
        PlayMusic(kSoundBossMusic);
        DrawImage(0, 0, stage1BossBackground, kOpaque);
        const Actor& hero = player.heroList.First();
        firstBoss.Update(hero.x, hero.y);
        DrawBossHearts();
    }
    ScrollOrWarn(stage1Background);
    DrawHud();
    player.Update();
    CheckCollisions();
    explosions.Update();
    // Both end tests run; the later one decides the next scene.
    if (Destroyed(player.heroList)) {
        ChangeState(kStateGameOver);
        SpawnAtCharacter(kExplosionCharacter);
    }
    if (Destroyed(firstBoss.bossActors)) {
        ChangeState(kStateStageClear);
        SpawnAtBoss(firstBoss, kExplosionBoss);
        stageIndex += 1;
        bossHearts = kBossHeartsSecondBoss;
        sceneFrames = 0;
        warningX = kWarningStartX;
    }
}

void ShootGame::Stage2Scene() {
    if (sceneFrames > kBossAfter) {
        // Keeps the first boss parked throughout this fight.
        firstBoss.Reset();
        PlayMusic(kSoundBossMusic);
        DrawImage(0, 0, stage2BossBackground, kOpaque);
        const Actor& hero = player.heroList.First();
        secondBoss.Update(hero.x, hero.y);
        DrawBossHearts();
    }
    ScrollOrWarn(stage2Background);
    // The display goes over the character in this stage.
    player.Update();
    DrawHud();
    CheckCollisions();
    explosions.Update();
    if (Destroyed(secondBoss.bossActors)) {
        ChangeState(kStateStage3);
        SpawnAtBoss(secondBoss, kExplosionBoss);
        stageIndex += 1;
        bossHearts = kBossHeartsLastBoss;
        warningX = kWarningStartX;
        sceneFrames = 0;
    }
    if (Destroyed(player.heroList)) {
        ChangeState(kStateGameOver);
        SpawnAtCharacter(kExplosionCharacter);
    }
}

void ShootGame::Stage3Scene() {
    // No music of its own: the second boss's music plays on.
    if (sceneFrames < kStage3WarningFrames) {
        DrawImage(warningX, kWarningY, warningImage, kTransparent);
        warningX -= kWarningStep;
        sceneFrames += 1;
    } else {
        DrawImage(0, 0, lastBossBackground, kOpaque);
        const Actor& hero = player.heroList.First();
        lastBoss.Update(hero.x, hero.y);
    }
    player.Update();
    CheckCollisions();
    explosions.Update();
    if (GetPadInput(kPadKeyAndPad1) & kPadButton3) ChangeState(kStateTitle);
    if (Destroyed(lastBoss.bossActors)) {
        ChangeState(kStateGameClear);
        explosions.Spawn(kExplosionBoss, kLastBossExplosionX, kLastBossExplosionY);
    }
    if (Destroyed(player.heroList)) {
        ChangeState(kStateGameOver);
        SpawnAtCharacter(kExplosionCharacter);
    }
    DrawBossHearts();
    DrawHud();
}
