// The timed scenes after a stage or a game: stage clear, game over, game clear.
#include "frame/sound_table.h"
#include "game/shoot_game.h"
#include "kit/kit.h"

namespace {
constexpr int kOpaque = 0;
constexpr int kTransparent = 1;
constexpr int kCaptionY = 140;
}  // namespace

void ShootGame::StageClearScene() {
    // No music change: the first boss's music plays on into stage 2.
    DrawImage(0, 0, stage1BossBackground, kOpaque);
    player.Update();
    explosions.Update();
    GameFrame::StageClearScene();  // the caption, and stage 2 after 5000 ms
    DrawHud();
}

void ShootGame::GameOverScene() {
    PlayMusic(kSoundGameOverMusic);
    DrawImage(0, kCaptionY, gameOverImage, kTransparent);
    explosions.Update();
    if (TimedSceneOver()) ChangeState(kStateTitle);
}

void ShootGame::GameClearScene() {
    PlayMusic(kSoundGameClearMusic);
    DrawImage(0, 0, lastBossBackground, kOpaque);
    DrawImage(0, kCaptionY, gameClearImage, kTransparent);
    player.Update();
    explosions.Update();
    if (TimedSceneOver()) ChangeState(kStateTitle);
    DrawHud();
}
