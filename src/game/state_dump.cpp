/*
 * Writes the game's state as text straight into the caller's string, through one JsonLine, without
 * building a tree. The tree form is made by parsing that same text, so the two cannot disagree.
 * The small writers give only a value and count on the caller to have written its key; those for
 * actor lists write their own keys. The game object is not the only source: the music, the frame
 * number, the half mode and the speed table are globals, so two lines from an unchanged game can
 * still differ.
 */
#include "game/state_dump.h"

#include <algorithm>
#include <string>

#include "actors/hit_box.h"
#include "frame/frame_clock.h"
#include "frame/sound_table.h"
#include "game/json_line.h"
#include "game/shoot_game.h"
#include "game/shortest_float.h"

// A NaN is unequal to itself, so it takes the widening branch too.
double FloatForJson(float value) {
    // A float widened to double prints with double's digits (0.96f would read
    // 0.9599999785423279); going through float's own shortest form keeps it short.
    const double shortest = ShortestDecimal(value);
    // Rounding twice (decimal to double to float) could in principle land on a
    // neighbour; then the exact widening is the safe choice.
    if (static_cast<float>(shortest) != value) return static_cast<double>(value);
    return shortest;
}

namespace {

// Gives the position of the current music in SoundTable, the first one if a handle occurs twice: a
// match in the third entry gives 2.
int MusicIndex() {
    // Tested before the search, so that a table entry which itself holds -1 is not taken for the
    // music.
    if (CurrentMusic == -1) return -1;
    auto it = std::find(SoundTable.begin(), SoundTable.end(), CurrentMusic);
    if (it == SoundTable.end()) return -1;
    return static_cast<int>(it - SoundTable.begin());
}

// Members of every object below are written in byte order of their names.

void WritePlayer(JsonLine& j, const Player& player) {
    // With no character there is null in place of the object, and First() is not called on an
    // empty list.
    if (player.heroList.Empty()) return j.Null();
    const Actor& hero = player.heroList.First();
    j.BeginObject();
    j.Key("blink");
    j.Int(hero.blink);
    j.Key("cooldown");
    j.Int(player.shotCooldown);
    j.Key("life");
    j.Int(hero.life);
    j.Key("shots");
    j.Unsigned(player.shotList.Size());
    j.Key("x");
    j.Float(hero.x);
    j.Key("y");
    j.Float(hero.y);
    j.EndObject();
}

void WriteZako(JsonLine& j, const ZakoArmy& army) {
    if (army.actors.Empty()) return j.Null();
    const Actor& leader = army.actors.First();
    j.BeginObject();
    j.Key("count");
    // The first actor is the leader and is not counted: a list of 6 gives 5. The empty list has
    // already returned, so the unsigned size cannot wrap below zero.
    j.Unsigned(army.actors.Size() - 1);
    j.Key("phaseCountdown");
    j.Int(army.phaseCountdown);
    j.Key("phaseIndex");
    j.Int(army.phaseIndex);
    j.Key("x");
    j.Float(leader.x);
    j.Key("y");
    j.Float(leader.y);
    j.EndObject();
}

// Life and position come from the first actor alone, while "actors" counts the whole list with
// that one included, unlike the count for the zako.
void WriteBoss(JsonLine& j, const BossController& boss) {
    if (boss.bossActors.Empty()) return j.Null();
    const Actor& actor = boss.bossActors.First();
    j.BeginObject();
    j.Key("actors");
    j.Unsigned(boss.bossActors.Size());
    j.Key("bullets");
    j.Unsigned(boss.bullets.Size());
    j.Key("life");
    j.Int(actor.life);
    j.Key("phaseCountdown");
    j.Int(boss.phaseCountdown);
    j.Key("phaseIndex");
    j.Int(boss.phaseIndex);
    j.Key("x");
    j.Float(actor.x);
    j.Key("y");
    j.Float(actor.y);
    j.EndObject();
}

void WriteActor(JsonLine& j, const Actor& actor) {
    const HitBox hit = HitBoxOf(actor);
    j.BeginObject();
    j.Key("height");
    j.Int(actor.height);
    j.Key("hit");
    j.BeginArray();
    // The edges carry no names in the output, so a reader depends on this order: left, top, right,
    // bottom.
    for (int edge : {hit.left, hit.top, hit.right, hit.bottom}) j.Int(edge);
    j.EndArray();
    j.Key("hitHeight");
    j.Int(actor.hitHeight);
    j.Key("hitWidth");
    j.Int(actor.hitWidth);
    j.Key("kind");
    j.Int(actor.kind);
    j.Key("life");
    j.Int(actor.life);
    j.Key("width");
    j.Int(actor.width);
    j.Key("x");
    j.Float(actor.x);
    j.Key("y");
    j.Float(actor.y);
    j.EndObject();
}

// An empty list gives an empty array here, not the null that the summary objects use.
void WriteActorList(JsonLine& j, const char* name, const ActorList& list) {
    j.Key(name);
    j.BeginArray();
    for (const Actor& actor : list) WriteActor(j, actor);
    j.EndArray();
}

void WriteActorLists(JsonLine& j, const ShootGame& game) {
    j.Key("actors");
    j.BeginObject();
    WriteActorList(j, "explosions", game.explosions.explosionList);
    WriteActorList(j, "firstBoss", game.firstBoss.bossActors);
    WriteActorList(j, "firstBossBullets", game.firstBoss.bullets);
    WriteActorList(j, "lastBoss", game.lastBoss.bossActors);
    WriteActorList(j, "lastBossBullets", game.lastBoss.bullets);
    WriteActorList(j, "player", game.player.heroList);
    WriteActorList(j, "secondBoss", game.secondBoss.bossActors);
    WriteActorList(j, "secondBossBullets", game.secondBoss.bullets);
    WriteActorList(j, "shots", game.player.shotList);
    WriteActorList(j, "zako", game.zakoArmy.actors);
    j.EndObject();
}

}  // namespace

// Adds to whatever `out` already holds. A new key must go in at its place in byte order, since
// nlohmann::json sorts its keys and the line would otherwise no longer match dump().
void AppendStateLine(std::string& out, const ShootGame& game, bool detail) {
    JsonLine j(out);
    j.BeginObject();
    // Comes first because "actors" sorts before "bossHearts".
    if (detail) WriteActorLists(j, game);
    j.Key("bossHearts");
    j.Int(game.bossHearts);
    j.Key("explosions");
    j.Unsigned(game.explosions.explosionList.Size());
    j.Key("firstBoss");
    WriteBoss(j, game.firstBoss);
    j.Key("frame");
    j.Unsigned(FrameCount);
    j.Key("halfMode");
    j.Bool(IsHalfMode());
    j.Key("lastBoss");
    WriteBoss(j, game.lastBoss);
    j.Key("lives");
    j.Int(game.lives);
    j.Key("music");
    j.Int(MusicIndex());
    j.Key("player");
    WritePlayer(j, game.player);
    j.Key("playerHit");
    j.Int(game.playerHit);
    j.Key("playerHitTimer");
    j.Int(game.playerHitTimer);
    j.Key("sceneFrames");
    j.Int(game.sceneFrames);
    j.Key("score");
    j.BeginArray();
    for (int digit : {game.scoreThousands, game.scoreHundreds, game.scoreTens}) j.Int(digit);
    j.EndArray();
    j.Key("scroll");
    j.BeginArray();
    j.Int(game.scrollX1);
    j.Int(game.scrollX2);
    j.EndArray();
    j.Key("secondBoss");
    WriteBoss(j, game.secondBoss);
    j.Key("speed");
    j.BeginArray();
    for (float step : SpeedTable) j.Float(step);
    j.EndArray();
    j.Key("stageIndex");
    j.Int(game.stageIndex);
    j.Key("state");
    j.Int(game.CurrentState());
    j.Key("warningX");
    j.Int(game.warningX);
    j.Key("zako");
    WriteZako(j, game.zakoArmy);
    j.EndObject();
}

// Starts from an empty string, as parse accepts just one JSON value and throws on anything after
// it.
nlohmann::json DumpState(const ShootGame& game, bool detail) {
    std::string line;
    AppendStateLine(line, game, detail);
    return nlohmann::json::parse(line);
}
