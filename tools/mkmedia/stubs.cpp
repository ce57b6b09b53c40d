#include "draw.h"
#include "images.h"
#include "sounds.h"
namespace mkmedia {
static Canvas Box(int w, int h) {
    Canvas c(w, h);
    FillRect(c, 1, 1, w - 2, h - 2, pal::kRed[2]);
    return c;
}
Canvas MakeZakoStrip(Fonts&) {
    return Box(192, 32);
}
Canvas MakeZakoSheet(Fonts&) {
    return Box(256, 32);
}
Canvas MakeEnemySheet(Fonts&) {
    return Box(128, 128);
}
Canvas MakeSecondBossBullet(Fonts&) {
    return Box(32, 32);
}
Canvas MakeLastBossBullet(Fonts&) {
    return Box(64, 64);
}
Canvas MakeSecondBossSpecials(Fonts&) {
    return Box(64, 32);
}
Canvas MakeLastBossSpecials(Fonts&) {
    return Box(96, 32);
}
Canvas MakeFirstBoss(Fonts&) {
    return Box(128, 128);
}
Canvas MakeSecondBoss(Fonts&) {
    return Box(128, 128);
}
Canvas MakeLastBoss(Fonts&) {
    return Box(500, 480);
}
Canvas MakeSmallExplosion(Fonts&) {
    return Box(128, 32);
}
Canvas MakeMediumExplosion(Fonts&) {
    return Box(192, 48);
}
Canvas MakeLargeExplosion(Fonts&) {
    return Box(768, 192);
}
Canvas MakeStage1Background(Fonts&) {
    return Box(640, 480);
}
Canvas MakeStage2Background(Fonts&) {
    return Box(640, 480);
}
Canvas MakeStage1BossBackground(Fonts&) {
    return Box(640, 480);
}
Canvas MakeStage2BossBackground(Fonts&) {
    return Box(640, 480);
}
Canvas MakeLastBossBackground(Fonts&) {
    return Box(640, 480);
}
Canvas MakeTitle(Fonts&) {
    return Box(640, 280);
}
Canvas MakePrologue(Fonts&) {
    return Box(640, 480);
}
Canvas MakeScoreLabel(Fonts&) {
    return Box(64, 84);
}
Canvas MakeDigit(Fonts&, int) {
    return Box(20, 32);
}
Canvas MakeHeart(Fonts&) {
    return Box(18, 18);
}
Canvas MakeBossHeart(Fonts&) {
    return Box(28, 28);
}
Canvas MakeWarning(Fonts&) {
    return Box(480, 64);
}
Canvas MakeGameOver(Fonts&) {
    return Box(640, 120);
}
Canvas MakeGameClear(Fonts&) {
    return Box(640, 120);
}
Canvas MakeStageClear(Fonts&) {
    return Box(640, 120);
}
Canvas MakePushZ(Fonts&) {
    return Box(360, 48);
}
Canvas MakePushC(Fonts&) {
    return Box(280, 40);
}
static Sound Tone(double s) {
    Sound x;
    x.samples.assign(size_t(s * x.rate), 0.0f);
    return x;
}
Sound MakeTitleMusic() {
    return Tone(30);
}
Sound MakeStageMusic() {
    return Tone(30);
}
Sound MakeBossMusic() {
    return Tone(30);
}
Sound MakeGameClearMusic() {
    return Tone(30);
}
Sound MakeGameOverMusic() {
    return Tone(30);
}
Sound MakeExplosionSound() {
    return Tone(1);
}
Sound MakeSmallExplosionSound() {
    return Tone(1);
}
Sound MakeBossShotSound() {
    return Tone(1);
}
Sound MakeHitSound() {
    return Tone(1);
}
Sound MakePowerUpSound() {
    return Tone(1);
}
Sound MakeBossVolleySound() {
    return Tone(1);
}
}  // namespace mkmedia
