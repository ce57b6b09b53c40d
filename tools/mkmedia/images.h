// Every picture the game loads, one maker per file; grouped by what they show.
#pragma once

#include "canvas.h"
#include "text.h"

namespace mkmedia {

// The player's character and shots.
Canvas MakeHero(Fonts&);
Canvas MakeFireShot(Fonts&);
Canvas MakeIceShot(Fonts&);
Canvas MakeThunderShot(Fonts&);

// Small enemies, the bosses' bullets and the special bullets.
Canvas MakeZakoStrip(Fonts&);   // three kinds, two frames each
Canvas MakeZakoSheet(Fonts&);   // zako01.bmp: eight cells, the leader in cell 1
Canvas MakeEnemySheet(Fonts&);  // teki01.bmp: the first boss's bullet in its bottom row
Canvas MakeSecondBossBullet(Fonts&);
Canvas MakeLastBossBullet(Fonts&);
Canvas MakeSecondBossSpecials(Fonts&);  // falling, arcing
Canvas MakeLastBossSpecials(Fonts&);    // falling, homing (points up), spare

// The three bosses.
Canvas MakeFirstBoss(Fonts&);
Canvas MakeSecondBoss(Fonts&);
Canvas MakeLastBoss(Fonts&);

// Explosion strips.
Canvas MakeSmallExplosion(Fonts&);
Canvas MakeMediumExplosion(Fonts&);
Canvas MakeLargeExplosion(Fonts&);

// Backgrounds.
Canvas MakeStage1Background(Fonts&);
Canvas MakeStage2Background(Fonts&);
Canvas MakeStage1BossBackground(Fonts&);
Canvas MakeStage2BossBackground(Fonts&);
Canvas MakeLastBossBackground(Fonts&);

// Full-screen pictures.
Canvas MakeTitle(Fonts&);
Canvas MakePrologue(Fonts&);

// Heads-up display and captions.
Canvas MakeScoreLabel(Fonts&);
Canvas MakeDigit(Fonts&, int digit);
Canvas MakeHeart(Fonts&);
Canvas MakeBossHeart(Fonts&);
Canvas MakeWarning(Fonts&);
Canvas MakeGameOver(Fonts&);
Canvas MakeGameClear(Fonts&);
Canvas MakeStageClear(Fonts&);
Canvas MakePushZ(Fonts&);
Canvas MakePushC(Fonts&);

}  // namespace mkmedia
