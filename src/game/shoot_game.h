// The game itself: owns every playfield object, loads the media, resets a
// new game, runs the eight scenes and keeps the score, lives and boss hearts.
#pragma once

#include <array>

#include "actors/explosions.h"
#include "actors/player.h"
#include "enemies/first_boss.h"
#include "enemies/last_boss.h"
#include "enemies/second_boss.h"
#include "enemies/zako_army.h"
#include "frame/game_frame.h"
#include "game/game_media.h"

inline constexpr int kDigitImageCount = 10;

class ShootGame : public GameFrame {
  public:
    ShootGame() = default;
    // Whether the next iteration is in a stage's boss fight (after the stage's
    // warning, by its timeline): the theatre names that part of the stage.
    bool InBossFight() const;
    ~ShootGame() override = default;

    // Members' images, then the game's own images, then the eleven sounds;
    // throws the failing loader's code (-4 an image here, -5 a sound).
    void Load() override;
    // A new play-through: the player, the enemy controllers, no explosions.
    // The counters are the title's to set.
    void Reset() override;

    void TitleScene() override;
    void Stage1Scene() override;
    void GameClearScene() override;
    void GameOverScene() override;
    void Stage2Scene() override;
    void StageClearScene() override;
    void Stage3Scene() override;
    void PrologueScene() override;

    // Carries the score, then draws the score and the life hearts.
    void DrawHud();
    // Up to six hearts of five hits each for the boss's health.
    void DrawBossHearts();
    // Tests the enemy side against the character and the shots; applies damage.
    void CheckCollisions();
    // One pair test with its damage; `enemy` from an enemy list, `mine` from the player's.
    void CollidePair(Actor& enemy, Actor& mine);

    Player player;
    FirstBoss firstBoss;
    SecondBoss secondBoss;
    LastBoss lastBoss;
    ZakoArmy zakoArmy;
    Explosions explosions;
    int titleImage = -1;
    int stage1Background = -1;
    int stage2Background = -1;
    int prologueImage = -1;
    int stage1BossBackground = -1;
    int lastBossBackground = -1;
    int stage2BossBackground = -1;
    int scrollX1 = 0;
    int scrollX2 = 0;
    int heartImage = -1;
    int sceneFrames = 0;
    std::array<int, kDigitImageCount> digitImages{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int scoreThousands = 0;
    int scoreHundreds = 0;
    int scoreTens = 0;
    int playerHitTimer = 0;
    int playerHit = 0;
    int scoreLabelImage = -1;
    int lives = 0;
    int bossHearts = 0;
    int bossHeartImage = -1;
    int gameOverImage = -1;
    int gameClearImage = -1;
    int warningImage = -1;
    int stageIndex = 0;
    int warningX = 0;
    int pushImage = -1;
    int startKeyImage = -1;

  private:
    // Where each of kGameImageFiles goes, in the same order.
    std::array<int*, kGameImageCount> ImageSlots();
    void LoadImages();
    void LoadSounds();
    // Step two of a stage 1 or 2 frame: the warning banner from frame 2400
    // on; before that the scrolling background and the small enemies.
    void ScrollOrWarn(int background);
    void AdvanceInvulnerability();
    void SpawnAtCharacter(int type);
    void SpawnAtBoss(const BossController& boss, int type);
};
