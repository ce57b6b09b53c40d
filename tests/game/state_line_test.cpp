// The state line written without a tree: exactly nlohmann::json's own text of
// the same object, and the actor lists --dump-detail adds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "actors/hit_box.h"
#include "game/json_line.h"
#include "game/state_dump.h"
#include "game_fixture.h"

namespace {

std::string Line(const ShootGame& game, bool detail) {
    std::string line;
    AppendStateLine(line, game, detail);
    return line;
}

class StateLineTest : public GameFixture {
  protected:
    // Every line reads back to an object whose dump() is the line itself: keys
    // in dump()'s order, numbers in its form, nothing extra.
    void ExpectCanonical(const std::string& line) {
        ASSERT_EQ(nlohmann::json::parse(line).dump(), line);
    }
};

TEST_F(StateLineTest, EveryLineOfABusyGameIsWhatATreeWouldWrite) {
    ExpectCanonical(Line(*game, false));  // before the first game: nulls
    ExpectCanonical(Line(*game, true));
    StartGame();
    kit().randomDefault = 0;  // small enemies and bullets on every chance
    for (int state : {kStateStage1, kStateStage2, kStateStage3}) {
        game->ChangeState(state);
        game->sceneFrames = state == kStateStage3 ? 300 : 2690;
        kit().pad = kPadButton1 | kPadButton2 | kPadUp;
        for (int i = 0; i < 400; ++i) {
            RunFrame();
            ExpectCanonical(Line(*game, false));
            ExpectCanonical(Line(*game, true));
        }
    }
}

TEST_F(StateLineTest, DetailAddsOnlyTheActorLists) {
    StartGame();
    kit().pad = kPadButton1;
    for (int i = 0; i < 30; ++i) RunFrame();
    nlohmann::json detail = DumpState(*game, true);
    ASSERT_TRUE(detail.contains("actors"));
    detail.erase("actors");
    EXPECT_EQ(detail.dump(), Line(*game, false));
}

TEST_F(StateLineTest, DetailListsEveryActorWithItsBoxHitBoxAndKind) {
    StartGame();
    game->ChangeState(kStateStage1);
    kit().pad = kPadButton1;
    for (int i = 0; i < 30; ++i) RunFrame();
    Actor bullet{.x = 10.75f, .y = -3.5f, .life = 1, .width = 16, .height = 12};
    bullet.hitWidth = 7;
    bullet.hitHeight = 5;
    bullet.kind = 1;
    game->lastBoss.bullets.Append(bullet);

    const nlohmann::json actors = DumpState(*game, true)["actors"];
    const struct {
        const char* name;
        const ActorList& list;
    } lists[] = {
        {"player", game->player.heroList},
        {"shots", game->player.shotList},
        {"zako", game->zakoArmy.actors},
        {"firstBoss", game->firstBoss.bossActors},
        {"firstBossBullets", game->firstBoss.bullets},
        {"secondBoss", game->secondBoss.bossActors},
        {"secondBossBullets", game->secondBoss.bullets},
        {"lastBoss", game->lastBoss.bossActors},
        {"lastBossBullets", game->lastBoss.bullets},
        {"explosions", game->explosions.explosionList},
    };
    EXPECT_EQ(actors.size(), std::size(lists));
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        ASSERT_TRUE(actors.contains(l.name));
        ASSERT_EQ(actors[l.name].size(), l.list.Size());
        std::size_t i = 0;
        for (const Actor& a : l.list) {
            const nlohmann::json& d = actors[l.name][i++];
            EXPECT_EQ(static_cast<float>(d["x"].get<double>()), a.x);
            EXPECT_EQ(static_cast<float>(d["y"].get<double>()), a.y);
            EXPECT_EQ(d["width"], a.width);
            EXPECT_EQ(d["height"], a.height);
            EXPECT_EQ(d["hitWidth"], a.hitWidth);
            EXPECT_EQ(d["hitHeight"], a.hitHeight);
            EXPECT_EQ(d["kind"], a.kind);
            EXPECT_EQ(d["life"], a.life);
            const HitBox box = HitBoxOf(a);
            EXPECT_EQ(d["hit"], nlohmann::json({box.left, box.top, box.right, box.bottom}));
        }
    }
    EXPECT_GE(actors["shots"].size(), 1u);
    // The hit box is centred, halves rounded down, edges truncated toward zero.
    // (-0.5 truncates to 0, not -1.)
    EXPECT_EQ(actors["lastBossBullets"].back()["hit"], nlohmann::json({14, 0, 21, 4}));
}

TEST(JsonLine, WritesWhatDumpWritesForEachKindOfValue) {
    std::string out;
    JsonLine j(out);
    j.BeginObject();
    j.Key("a");
    j.BeginArray();
    j.Int(-7);
    j.Unsigned(4294967295u);
    j.Bool(true);
    j.Bool(false);
    j.Null();
    j.Float(0.96f);
    j.Float(640.0f);
    j.Float(-0.0f);
    j.Float(1e-8f);
    j.Float(std::numeric_limits<float>::infinity());
    j.Float(std::nanf(""));
    j.BeginObject();
    j.EndObject();
    j.BeginArray();
    j.EndArray();
    j.EndArray();
    j.Key("b");
    j.Null();
    j.EndObject();
    EXPECT_EQ(
        out,
        R"({"a":[-7,4294967295,true,false,null,0.96,640.0,-0.0,1e-08,null,null,{},[]],"b":null})");
    EXPECT_EQ(nlohmann::json::parse(out).dump(), out);
}

float FromBits(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Every dump ever written holds these forms; they are pinned, not recomputed,
// so a new way of formatting cannot drift from them unseen. Some are longer
// than the float's shortest form, and stay so.
TEST(JsonLine, WritesAwkwardFloatsAsDumpsAlwaysHave) {
    const struct {
        float value;
        const char* text;
    } kCases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {0.96f, "0.96"},
        {1.0f / 3.0f, "0.33333334"},
        {-123.456f, "-123.456"},
        {1e-4f, "0.0001"},
        {1e-5f, "1e-05"},
        {1e-7f, "1e-07"},
        {1e-8f, "1e-08"},
        {0.0013823482f, "0.0013823481999999999"},
        {0.011117944f, "0.011117944"},
        {3.4e38f, "3.4e+38"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {1e-40f, "1e-40"},
        {FromBits(0x000470d5), "4.0781799999999996e-40"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {1.0f, "1.0"},
        {-3.0f, "-3.0"},
        {2.5f, "2.5"},
        {640.0f, "640.0"},
        {16777216.0f, "16777216.0"},
        {123456789.0f, "123456792.0"},
        {1e21f, "1e+21"},
        {1e22f, "1e+22"},
    };
    for (const auto& c : kCases) {
        // Twice: the second comes from the cache of recent values.
        for (int pass = 0; pass < 2; ++pass) {
            std::string out;
            JsonLine j(out);
            j.Float(c.value);
            EXPECT_EQ(out, c.text) << "pass " << pass;
        }
    }
}

}  // namespace
