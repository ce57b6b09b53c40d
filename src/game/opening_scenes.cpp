// The title, which also sets up every new game, and the prologue, which starts stage 1.
#include "frame/sound_table.h"
#include "game/shoot_game.h"
#include "kit/kit.h"

namespace {

constexpr int kOpaque = 0;
constexpr int kTransparent = 1;

// The prologue's prompt shows while its counter reads 91 to 181.
constexpr int kPromptHiddenUpTo = 90;
constexpr int kPromptCycleLast = 180;

constexpr int kNewGameLives = 5;
constexpr int kNewGameBossHearts = 15;
constexpr int kWarningStartX = 640;

}  // namespace

void ShootGame::TitleScene() {
    PlayMusic(kSoundTitleMusic);
    DrawImage(0, 40, titleImage, kTransparent);
    DrawImage(140, 330, pushImage, kTransparent);
    if (GetPadInput(kPadKeyAndPad1) & kPadButton1) ChangeState(kStatePrologue);
    // Set on every title frame, the one that leaves included, so nothing of
    // the last game carries over.
    scoreThousands = 0;
    scoreHundreds = 0;
    scoreTens = 0;
    sceneFrames = 0;
    playerHit = 0;
    playerHitTimer = 0;
    stageIndex = 0;
    lives = kNewGameLives;
    bossHearts = kNewGameBossHearts;
    warningX = kWarningStartX;
}

void ShootGame::PrologueScene() {
    DrawImage(0, 0, prologueImage, kOpaque);
    int pad = GetPadInput(kPadKeyAndPad1);
    sceneFrames += 1;
    if (sceneFrames > kPromptHiddenUpTo) DrawImage(180, 340, startKeyImage, kTransparent);
    if (sceneFrames > kPromptCycleLast) sceneFrames = 0;
    if (pad & kPadButton3) {
        ChangeState(kStateStage1);  // resets the playfield
        sceneFrames = 0;
    }
}
