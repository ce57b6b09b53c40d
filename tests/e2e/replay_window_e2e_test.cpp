// A run played in a real window under Xvfb (key presses from xdotool: the
// title, the prologue and part of stage 1 with fire held) is recorded, then
// played back headless: the same state in every iteration, checkpoints
// included, the same end, and byte-identical dumps each time.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_trishot.h"

namespace {

TEST(WindowReplay, ARunRecordedInAWindowPlaysBackHeadlessExactly) {
    const std::string dir = MakeTempDir("xvfb-replay");
    const std::string script = std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/record_in_xvfb.sh";
    const std::string command = "bash " + ShellQuote(script) + " " + ShellQuote(TrishotBinary()) +
                                " " + ShellQuote(dir) + " 700";
    const std::optional<int> status = RunXvfbScript(command);
    if (!status) GTEST_SKIP() << "no working X display on this machine (see above)";
    ASSERT_EQ(*status, 0) << ReadFile(dir + "/stderr.txt");

    const auto recorded = ReadDump(dir + "/dump.json");
    ASSERT_GT(recorded.size(), 600u) << "no checkpoint was taken";
    bool fired = false;
    for (const auto& line : recorded) {
        fired = fired || (line["player"].is_object() && line["player"]["shots"] > 0);
    }
    EXPECT_TRUE(fired);
    EXPECT_EQ(recorded.back()["state"], 2);
    // The window run also recorded itself into the replay folder.
    EXPECT_FALSE(std::filesystem::is_empty(dir + "/data/trishot/replays"));

    for (const char* name : {"first.json", "second.json"}) {
        RunResult run = RunTrishot(
            {"--headless", "--replay", dir + "/replay.tsreplay", "--dump", dir + "/" + name});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const std::string original = ReadFile(dir + "/dump.json");
    EXPECT_EQ(ReadFile(dir + "/first.json"), original);
    EXPECT_EQ(ReadFile(dir + "/second.json"), original);
}

}  // namespace

namespace {

// Watching in a window: the same states as headless, Tab held for a while,
// and Escape stops the playback early with status 0.
TEST(WindowReplay, WatchingInAWindowShowsTheSameRunAndEscapeStopsIt) {
    const std::string dir = MakeTempDir("xvfb-watch");
    const std::string replay =
        std::string(TRISHOT_SOURCE_DIR) + "/tests/replays/first_boss.tsreplay";
    const std::string script = std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/watch_in_xvfb.sh";
    const std::string command = "bash " + ShellQuote(script) + " " + ShellQuote(TrishotBinary()) +
                                " " + ShellQuote(dir) + " " + ShellQuote(replay);
    const std::optional<int> status = RunXvfbScript(command);
    if (!status) GTEST_SKIP() << "no working X display on this machine (see above)";
    ASSERT_EQ(*status, 0) << ReadFile(dir + "/stderr.txt");

    RunResult headless =
        RunTrishot({"--headless", "--replay", replay, "--dump", dir + "/all.json"});
    ASSERT_EQ(headless.status, 0) << headless.err;
    const std::string watched = ReadFile(dir + "/dump.json");
    const std::string all = ReadFile(dir + "/all.json");
    ASSERT_FALSE(watched.empty());
    EXPECT_LT(watched.size(), all.size()) << "Escape did not stop the playback early";
    EXPECT_EQ(all.compare(0, watched.size(), watched), 0) << "the window showed another run";
}

}  // namespace
