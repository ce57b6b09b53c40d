// Whole runs of the headless game driven by input scripts, read back from the state dump.
#include <gtest/gtest.h>

#include <optional>

#include "run_trishot.h"

namespace {

struct GameRun {
    RunResult result;
    std::vector<nlohmann::json> dump;  // dump[i]: the state after iteration i
};

GameRun Play(const std::string& name, const std::string& script, std::vector<std::string> args) {
    std::string dir = MakeTempDir(name);
    WriteFile(dir + "/script.txt", script);
    args.insert(args.end(), {"--headless", "--seed", "1", "--input", dir + "/script.txt", "--dump",
                             dir + "/dump.json"});
    GameRun run;
    run.result = RunTrishot(args);
    run.dump = ReadDump(dir + "/dump.json");
    return run;
}

// Index of the first dumped iteration whose state is `state`, from `from` on.
std::optional<std::size_t> FirstIn(const std::vector<nlohmann::json>& dump, int state,
                                   std::size_t from = 0) {
    for (std::size_t i = from; i < dump.size(); ++i) {
        if (dump[i]["state"] == state) return i;
    }
    return std::nullopt;
}

// Z at iteration 10 leaves the title; C at 30 leaves the prologue; the player then
// climbs to the top edge, where no small enemy or boss bullet of stage 1 reaches.
constexpr const char* kIntoStageOne =
    "0 -\n"
    "10 z\n"
    "11 -\n"
    "30 c up\n"
    "31 up\n";

TEST(GameFlow, TitleToPrologueToStageOneWithANewGame) {
    GameRun run = Play("into-stage-1", kIntoStageOne, {"--frames", "40"});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ASSERT_EQ(run.dump.size(), 40u);
    EXPECT_EQ(run.dump[9]["state"], 1);
    EXPECT_EQ(run.dump[0]["music"], 0);  // title music from the first frame
    EXPECT_EQ(run.dump[10]["state"], 7);
    EXPECT_EQ(run.dump[29]["state"], 7);
    EXPECT_EQ(run.dump[29]["music"], 0);  // the prologue keeps the title music
    const nlohmann::json& first = run.dump[30];
    EXPECT_EQ(first["state"], 2);
    EXPECT_EQ(first["sceneFrames"], 0);
    EXPECT_EQ(first["lives"], 5);
    EXPECT_EQ(first["bossHearts"], 15);
    EXPECT_EQ(first["score"], (nlohmann::json{0, 0, 0}));
    EXPECT_EQ(first["explosions"], 0);
    EXPECT_EQ(run.dump[31]["music"], 1);  // stage music from stage 1's first frame
    EXPECT_EQ(run.dump[31]["sceneFrames"], 1);
}

TEST(GameFlow, StageOneTimelineBringsTheFirstBossOnFrame2701) {
    GameRun run = Play("stage-1-timeline", kIntoStageOne, {"--frames", "2760"});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    // Stage 1's first frame is iteration 31 (sceneFrames 0 at its start).
    constexpr std::size_t kStage = 31;
    const auto& warning = run.dump[kStage + 2400];  // first warning frame
    EXPECT_EQ(warning["state"], 2);
    EXPECT_EQ(warning["warningX"], 637);
    EXPECT_EQ(warning["zako"]["count"], 0);
    EXPECT_EQ(run.dump[kStage + 2399]["warningX"], 640);
    const auto& lastWait = run.dump[kStage + 2700];
    EXPECT_EQ(lastWait["firstBoss"]["x"], 1020);
    EXPECT_EQ(lastWait["music"], 1);
    const auto& entry = run.dump[kStage + 2701];
    EXPECT_EQ(entry["firstBoss"]["x"], 516);
    EXPECT_EQ(entry["firstBoss"]["y"], 200);
    EXPECT_EQ(entry["music"], 10);
    EXPECT_EQ(entry["lives"], 5);
    EXPECT_EQ(entry["player"]["y"], 0);
}

TEST(GameFlow, GameOverLastsJustOverFiveVirtualSecondsThenTheTitle) {
    // The player stays in the first boss's firing line until all lives are gone.
    GameRun run = Play("game-over", "10 z\n11 -\n30 c\n31 down\n39 -\n", {"--frames", "5000"});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    auto over = FirstIn(run.dump, 3);
    ASSERT_TRUE(over) << "the player never lost";
    EXPECT_EQ(run.dump[*over]["lives"], 0);
    auto title = FirstIn(run.dump, 1, *over);
    ASSERT_TRUE(title) << "game over never ended";
    // 60 Hz virtual clock: more than 5000 ms is 301 frames of the scene, give or take
    // the millisecond rounding of the clock.
    std::size_t frames = *title - *over;
    EXPECT_GE(frames, 300u);
    EXPECT_LE(frames, 302u);
    EXPECT_EQ(run.dump[*over + 1]["music"], 3);
    EXPECT_EQ(run.dump[*title + 1]["music"], 0);
    EXPECT_EQ(run.dump[*title + 1]["lives"], 5);  // the title resets the game on its first frame
}

TEST(GameFlow, FastDisplayRunsTheBossesInHalfMode) {
    // Into stage 1, whose reset restarts every boss's phase table: in half mode
    // each table's phases last twice as long.
    GameRun run = Play("half-mode", kIntoStageOne, {"--frames", "32", "--refresh", "120"});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    GameRun normal = Play("normal-mode", kIntoStageOne, {"--frames", "32"});
    ASSERT_EQ(normal.result.status, 0) << normal.result.err;
    ASSERT_EQ(run.dump.size(), 32u);
    ASSERT_EQ(normal.dump.size(), 32u);
    EXPECT_EQ(run.dump[0]["halfMode"], true);
    EXPECT_EQ(normal.dump[0]["halfMode"], false);
    const nlohmann::json& half = run.dump[31];
    const nlohmann::json& full = normal.dump[31];
    ASSERT_EQ(half["state"], 2);
    ASSERT_EQ(full["state"], 2);
    for (const char* boss : {"firstBoss", "secondBoss", "lastBoss"}) {
        ASSERT_TRUE(full[boss].is_object()) << boss;
        const int countdown = full[boss]["phaseCountdown"];
        EXPECT_GT(countdown, 0) << boss;
        EXPECT_EQ(half[boss]["phaseCountdown"], 2 * countdown) << boss;
    }
}

}  // namespace
