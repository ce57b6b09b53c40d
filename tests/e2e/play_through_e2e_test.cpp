// A whole game played from a committed input script: every scene in its order,
// the bosses beaten, game clear, and a look at one frame of each scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "run_trishot.h"
#include "screenshot.h"

namespace {

enum State {
    kTitle = 1,
    kStage1 = 2,
    kGameClear = 4,
    kStage2 = 5,
    kStageClear = 6,
    kPrologue = 7,
    kStage3 = 8
};

// One frame of each scene of the play-through: the iteration, the state the
// dump must show there, and what the picture is.
struct SceneShot {
    int iteration;
    int state;
    const char* what;
};
constexpr SceneShot kShots[] = {
    {5, kTitle, "title"},
    {20, kPrologue, "prologue"},
    {600, kStage1, "stage 1 scrolling"},
    {2481, kStage1, "stage 1 warning"},
    {2900, kStage1, "first boss"},
    {3150, kStageClear, "stage clear"},
    {4181, kStage2, "stage 2 scrolling"},
    {6281, kStage2, "second boss"},
    {6564, kStage3, "stage 3 warning"},
    {7064, kStage3, "last boss"},
    {7600, kGameClear, "game clear"},
};
constexpr int kIterations = 7900;

std::string ShotPath(const std::string& dir, const SceneShot& shot) {
    return dir + "/" + std::to_string(shot.iteration) + ".png";
}

// Index of the first iteration in `state`.
std::size_t Entry(const std::vector<nlohmann::json>& dump, int state) {
    for (std::size_t i = 0; i < dump.size(); ++i) {
        if (dump[i]["state"] == state) return i;
    }
    ADD_FAILURE() << "state " << state << " never came";
    return 0;
}

int ScoreValue(const nlohmann::json& score) {
    return score[0].get<int>() * 1000 + score[1].get<int>() * 100 + score[2].get<int>() * 10;
}

// One run (it takes seconds), read in several ways.
TEST(PlayThrough, AScriptedGameClearsEveryStageAndDrawsEveryScene) {
    const std::string dir = MakeTempDir("play-through");
    std::vector<std::string> args = {
        "--headless",
        "--seed",
        "1",
        "--frames",
        std::to_string(kIterations),
        "--input",
        std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/play_through_seed1.txt",
        "--dump",
        dir + "/dump.json"};
    for (const SceneShot& shot : kShots) {
        args.push_back("--screenshot");
        args.push_back(std::to_string(shot.iteration) + ":" + ShotPath(dir, shot));
    }
    const RunResult result = RunTrishot(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<nlohmann::json> dump = ReadDump(dir + "/dump.json");
    ASSERT_EQ(dump.size(), static_cast<std::size_t>(kIterations));

    {
        SCOPED_TRACE("the scenes in their order");
        std::vector<int> order;
        for (const auto& line : dump) {
            if (order.empty() || order.back() != line["state"]) order.push_back(line["state"]);
        }
        EXPECT_EQ(order, (std::vector<int>{kTitle, kPrologue, kStage1, kStageClear, kStage2,
                                           kStage3, kGameClear, kTitle}));
    }
    {
        SCOPED_TRACE("each boss falls before its stage ends");
        const auto& cleared = dump[Entry(dump, kStageClear)];
        EXPECT_LT(cleared["firstBoss"]["life"], 1);
        EXPECT_EQ(cleared["stageIndex"], 1);
        EXPECT_EQ(cleared["bossHearts"], 20);

        const auto& third = dump[Entry(dump, kStage3)];
        EXPECT_LT(third["secondBoss"]["life"], 1);
        EXPECT_EQ(third["stageIndex"], 2);
        EXPECT_EQ(third["bossHearts"], 30);
        EXPECT_EQ(third["music"], 10);  // the second boss's music plays on

        const std::size_t clear = Entry(dump, kGameClear);
        EXPECT_LT(dump[clear]["lastBoss"]["life"], 1);
        EXPECT_GT(dump[clear]["lives"], 0);
        EXPECT_EQ(dump[clear + 1]["music"], 2);
    }
    {
        SCOPED_TRACE("the score shown only grows during the game");
        // A dump may catch tens above 9 before the display's carry, which
        // drops the excess; compare only scores as they are shown.
        const std::size_t from = Entry(dump, kStage1);
        const std::size_t to = Entry(dump, kGameClear);
        int shown = 0;
        for (std::size_t i = from; i <= to; ++i) {
            const nlohmann::json& score = dump[i]["score"];
            if (score[1] > 9 || score[2] > 9) continue;
            ASSERT_GE(ScoreValue(score), shown) << "iteration " << i;
            shown = ScoreValue(score);
        }
        EXPECT_GT(ScoreValue(dump[to]["score"]), 0);
    }
    for (const SceneShot& shot : kShots) {
        SCOPED_TRACE(shot.what);
        EXPECT_EQ(dump[static_cast<std::size_t>(shot.iteration)]["state"], shot.state);
        Picture picture = LoadPicture(ShotPath(dir, shot));
        ASSERT_EQ(picture.width, 640);
        ASSERT_EQ(picture.height, 480);
        // A scene is pictures, lettering and sprites, not a flat fill: even a
        // warning frame, black but for the banner and the display, has some
        // tens of colours and 5% of its pixels lit.
        std::map<int, int> colours;
        for (const Rgb& p : picture.pixels) ++colours[p.r << 16 | p.g << 8 | p.b];
        EXPECT_GE(colours.size(), 16u);
        int commonest = 0;
        for (const auto& [colour, count] : colours) commonest = std::max(commonest, count);
        EXPECT_LT(commonest, 640 * 480 * 97 / 100);
    }
}

}  // namespace
