/*
 * Checks that DumpState writes the game's fields to JSON under the right names, and that
 * FloatForJson gives numbers that are short as text and still exact as floats. The FloatForJson
 * tests work on plain values, while the DumpState tests compare the JSON with the live game, once
 * before any game has started and once in a running stage. Floats come back from the JSON as
 * doubles, so a check against a float field of the game casts to float first.
 */
#include "game/state_dump.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "game_fixture.h"

namespace {

// Goes through the text, as a reader of the dump would, and narrows the parsed double to float.
// Taking the value straight from j would not show whether the printed digits are enough.
float ReadBackAsFloat(const nlohmann::json& j) {
    return static_cast<float>(nlohmann::json::parse(j.dump()).get<double>());
}

// A float widened to double would print digits that are mere rounding noise: 0.96f would start
// 0.95999997. The short form keeps just enough digits to find the same float again, eight of them
// for a third.
TEST(FloatForJson, WritesTheShortestFormThatReadsBackAsTheSameFloat) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.96f, "0.96"},   {9.6f, "9.6"},
        {0.0f, "0.0"},     {-0.7f, "-0.7"},
        {1e-8f, "1e-08"},  {3.4e38f, "3.4e+38"},
        {200.0f, "200.0"}, {16777216.0f, "16777216.0"},
        {0.1f, "0.1"},     {1.0f / 3.0f, "0.33333334"},
    };
    for (const auto& c : cases) {
        nlohmann::json j = FloatForJson(c.value);
        EXPECT_EQ(j.dump(), c.text);
        EXPECT_EQ(ReadBackAsFloat(j), c.value);
    }
}

TEST(FloatForJson, EveryFloatReadsBackExactly) {
    // A spread of bit patterns over all finite floats, denormals included.
    for (std::uint64_t bits = 0; bits < 0x7f800000u; bits += 104729) {
        // Sets the sign bit on the second pass, so each pattern is tried as a positive and a
        // negative float. The loop ends before 0x7f800000, which is infinity, as JSON has no
        // number for it.
        for (std::uint32_t sign : {0u, 0x80000000u}) {
            const std::uint32_t pattern = static_cast<std::uint32_t>(bits) | sign;
            float value;
            std::memcpy(&value, &pattern, sizeof value);
            nlohmann::json j = FloatForJson(value);
            const float back = ReadBackAsFloat(j);
            // Comparing bytes is stricter than ==, as it tells -0 from 0. Zeros are let through by
            // value, so the sign of a zero may be lost here.
            ASSERT_EQ(std::memcmp(&back, &value, sizeof value) == 0 || (value == 0 && back == 0),
                      true)
                << j.dump() << " for pattern " << pattern;
        }
    }
}

class StateDumpTest : public GameFixture {};

TEST_F(StateDumpTest, BeforeTheFirstGameTheListsAreNull) {
    const nlohmann::json s = DumpState(*game);
    EXPECT_EQ(s["frame"], 0);
    EXPECT_EQ(s["state"], 0);
    EXPECT_EQ(s["music"], -1);
    // Null marks a list that does not exist yet. The explosions are a plain count, so they read 0
    // instead.
    EXPECT_TRUE(s["player"].is_null());
    EXPECT_TRUE(s["zako"].is_null());
    EXPECT_TRUE(s["firstBoss"].is_null());
    EXPECT_TRUE(s["secondBoss"].is_null());
    EXPECT_TRUE(s["lastBoss"].is_null());
    EXPECT_EQ(s["explosions"], 0);
    EXPECT_EQ(s["scroll"], nlohmann::json::parse("[0, 640]"));
    ASSERT_EQ(s["speed"].size(), 20u);
    for (int i = 0; i < kSpeedTableSize; ++i) {
        EXPECT_EQ(static_cast<float>(s["speed"][i].get<double>()), SpeedTable[i]);
    }
    // Checks the text as well, since the cast above would also accept a long form such as
    // 0.9599999785.
    EXPECT_EQ(s["speed"][1].dump(), "0.96");
    EXPECT_EQ(s["halfMode"], false);
}

TEST_F(StateDumpTest, DescribesARunningStage) {
    StartGame();
    game->ChangeState(kStateStage2);
    game->sceneFrames = 2701;
    // The three digits differ, so a dump that swapped them would fail.
    game->scoreThousands = 1;
    game->scoreHundreds = 2;
    game->scoreTens = 3;
    game->playerHit = 1;
    game->playerHitTimer = 17;
    game->stageIndex = 1;
    game->bossHearts = 20;
    kit().pad = kPadButton1 | kPadRight;
    RunFrame();
    // Added after the frame, because the warning and fight frames reset the army and would drop
    // them. The explosion and the blink are set here too, so no frame changes them before the
    // dump.
    game->zakoArmy.actors.Append(Actor{.life = 1});
    game->zakoArmy.actors.Append(Actor{.life = 1});
    game->explosions.Spawn(0, 1, 1);
    Hero().blink = 12;

    const nlohmann::json s = DumpState(*game);
    EXPECT_EQ(s["frame"], FrameCount);
    EXPECT_EQ(s["state"], kStateStage2);
    EXPECT_EQ(s["sceneFrames"], game->sceneFrames);
    EXPECT_EQ(s["score"], nlohmann::json::parse("[1, 2, 3]"));
    EXPECT_EQ(s["lives"], 5);
    EXPECT_EQ(s["bossHearts"], 20);
    EXPECT_EQ(s["stageIndex"], 1);
    EXPECT_EQ(s["playerHit"], 1);
    // Compared with the field and not with 17, as the frame above may have moved the timer on.
    EXPECT_EQ(s["playerHitTimer"], game->playerHitTimer);
    EXPECT_EQ(s["warningX"], game->warningX);
    EXPECT_EQ(s["scroll"][0], game->scrollX1);
    EXPECT_EQ(s["scroll"][1], game->scrollX2);
    EXPECT_EQ(s["music"], kSoundBossMusic);

    const auto& p = s["player"];
    EXPECT_EQ(static_cast<float>(p["x"].get<double>()), Hero().x);
    EXPECT_EQ(p["y"], 200.0);
    EXPECT_EQ(p["life"], Hero().life);
    EXPECT_EQ(p["blink"], 12);
    EXPECT_EQ(p["cooldown"], game->player.shotCooldown);
    EXPECT_EQ(p["shots"], game->player.shotList.Size());
    // The frame ran with Z held, so at least one shot must be in the list; an empty one would make
    // the check before this prove little.
    EXPECT_GE(p["shots"].get<int>(), 1);

    const auto& z = s["zako"];
    EXPECT_EQ(z["x"], 640.0);
    EXPECT_EQ(z["phaseIndex"], game->zakoArmy.phaseIndex);
    EXPECT_EQ(z["phaseCountdown"], game->zakoArmy.phaseCountdown);
    // The list holds three actors, the one a reset leaves and the two added above. The count
    // leaves out the army's own.
    EXPECT_EQ(z["count"], 2);

    const BossController* bosses[] = {&game->firstBoss, &game->secondBoss, &game->lastBoss};
    const char* names[] = {"firstBoss", "secondBoss", "lastBoss"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const auto& b = s[names[i]];
        const Actor& actor = bosses[i]->bossActors.First();
        EXPECT_EQ(static_cast<float>(b["x"].get<double>()), actor.x);
        EXPECT_EQ(static_cast<float>(b["y"].get<double>()), actor.y);
        EXPECT_EQ(b["life"], actor.life);
        EXPECT_EQ(b["phaseIndex"], bosses[i]->phaseIndex);
        EXPECT_EQ(b["phaseCountdown"], bosses[i]->phaseCountdown);
        EXPECT_EQ(b["actors"], bosses[i]->bossActors.Size());
        EXPECT_EQ(b["bullets"], bosses[i]->bullets.Size());
    }
    EXPECT_LT(s["secondBoss"]["x"].get<double>(), 640.0) << "entered on the first fight frame";
    EXPECT_EQ(s["explosions"], 1);
}

}  // namespace
