#include "game/state_dump.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "frame/frame_clock.h"
#include "frame/sound_table.h"
#include "game/shoot_game.h"

double FloatForJson(float value) {
    // A float widened to double prints with double's digits (0.96f would read
    // 0.9599999785423279); going through float's own shortest form keeps it short.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (error != std::errc()) return static_cast<double>(value);
    *end = '\0';
    double shortest = std::strtod(buffer, nullptr);
    // Rounding twice (decimal to double to float) could in principle land on a
    // neighbour; then the exact widening is the safe choice.
    if (static_cast<float>(shortest) != value) return static_cast<double>(value);
    return shortest;
}

namespace {

using nlohmann::json;

int MusicIndex() {
    if (CurrentMusic == -1) return -1;
    auto it = std::find(SoundTable.begin(), SoundTable.end(), CurrentMusic);
    if (it == SoundTable.end()) return -1;
    return static_cast<int>(it - SoundTable.begin());
}

json DumpPlayer(const Player& player) {
    if (player.heroList.Empty()) return nullptr;
    const Actor& hero = player.heroList.First();
    return {{"x", FloatForJson(hero.x)},
            {"y", FloatForJson(hero.y)},
            {"life", hero.life},
            {"blink", hero.blink},
            {"cooldown", player.shotCooldown},
            {"shots", player.shotList.Size()}};
}

json DumpZako(const ZakoArmy& army) {
    if (army.actors.Empty()) return nullptr;
    const Actor& leader = army.actors.First();
    return {{"x", FloatForJson(leader.x)},
            {"y", FloatForJson(leader.y)},
            {"phaseIndex", army.phaseIndex},
            {"phaseCountdown", army.phaseCountdown},
            {"count", army.actors.Size() - 1}};
}

json DumpBoss(const BossController& boss) {
    if (boss.bossActors.Empty()) return nullptr;
    const Actor& actor = boss.bossActors.First();
    return {{"x", FloatForJson(actor.x)},
            {"y", FloatForJson(actor.y)},
            {"life", actor.life},
            {"phaseIndex", boss.phaseIndex},
            {"phaseCountdown", boss.phaseCountdown},
            {"actors", boss.bossActors.Size()},
            {"bullets", boss.bullets.Size()}};
}

}  // namespace

json DumpState(const ShootGame& game) {
    json speed = json::array();
    for (float step : SpeedTable) speed.push_back(FloatForJson(step));
    json state = {
        {"frame", FrameCount},
        {"state", game.CurrentState()},
        {"sceneFrames", game.sceneFrames},
        {"score", {game.scoreThousands, game.scoreHundreds, game.scoreTens}},
        {"lives", game.lives},
        {"bossHearts", game.bossHearts},
        {"stageIndex", game.stageIndex},
        {"playerHit", game.playerHit},
        {"playerHitTimer", game.playerHitTimer},
        {"warningX", game.warningX},
        {"scroll", {game.scrollX1, game.scrollX2}},
        {"halfMode", IsHalfMode()},
        {"speed", speed},
        {"music", MusicIndex()},
        {"player", DumpPlayer(game.player)},
        {"zako", DumpZako(game.zakoArmy)},
        {"firstBoss", DumpBoss(game.firstBoss)},
        {"secondBoss", DumpBoss(game.secondBoss)},
        {"lastBoss", DumpBoss(game.lastBoss)},
        {"explosions", game.explosions.explosionList.Size()},
    };
    return state;
}
