// The theatre in a real window under Xvfb, driven by xdotool over the
// committed replay: Space pauses, Right steps three iterations, F12 saves the
// frame on screen, which is the frame headless playback draws at that
// iteration, pixel for pixel. And --start-at's own checks on the command line.
#include <gtest/gtest.h>

#include <regex>

#include "run_trishot.h"
#include "screenshot.h"

namespace {

std::string CommittedReplay() {
    return std::string(TRISHOT_SOURCE_DIR) + "/tests/replays/first_boss.tsreplay";
}

TEST(Theatre, PausedSteppedAndSavedWithF12IsTheHeadlessFrameOfThatIteration) {
    const std::string dir = MakeTempDir("xvfb-theatre");
    const std::string script = std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/theatre_in_xvfb.sh";
    const std::string command = "bash " + ShellQuote(script) + " " + ShellQuote(TrishotBinary()) +
                                " " + ShellQuote(dir) + " " + ShellQuote(CommittedReplay()) + " >" +
                                ShellQuote(dir + "/said.txt");
    const std::optional<int> status = RunXvfbScript(command);
    if (!status) GTEST_SKIP() << "no working X display on this machine (see above)";
    ASSERT_EQ(*status, 0) << ReadFile(dir + "/stderr.txt");

    const std::string said = ReadFile(dir + "/said.txt");
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(said, counts, std::regex(R"(paused (\d+) stepped (\d+))")))
        << said;
    // Each Right while paused ran exactly one iteration: one dump line each.
    EXPECT_EQ(std::stoul(counts[2]) - std::stoul(counts[1]), 3u);
    std::smatch shot;
    ASSERT_TRUE(std::regex_search(
        said, shot,
        std::regex(R"(shot (\S+/trishot_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_iteration-(\d+)\.png))")))
        << said;
    // The frame on screen is the one the last dump line was written after.
    const unsigned long iteration = std::stoul(shot[2]);
    EXPECT_EQ(iteration + 1, std::stoul(counts[2]));

    const std::string headless = dir + "/headless.png";
    RunResult run = RunTrishot({"--headless", "--replay", CommittedReplay(), "--screenshot",
                                std::to_string(iteration) + ":" + headless, "--frames",
                                std::to_string(iteration + 1)});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture watched = LoadPicture(shot[1]);
    const Picture expected = LoadPicture(headless);
    ASSERT_EQ(watched.width, 640);
    ASSERT_EQ(watched.height, 480);
    ASSERT_EQ(expected.width, 640);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        const Rgb a = expected.pixels[i];
        const Rgb b = watched.pixels[i];
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
    }
    EXPECT_EQ(differing, 0u);
}

TEST(Theatre, StartAtIsRefusedWithoutAReplayHeadlessOrPastTheEnd) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const std::vector<Case> cases = {
        {{"--start-at", "10"}, "--replay"},
        {{"--headless", "--replay", CommittedReplay(), "--start-at", "10"}, "--headless"},
        {{"--replay", CommittedReplay(), "--start-at", "-3"}, "--start-at"},
        {{"--replay", CommittedReplay(), "--start-at", "99999999"}, "last iteration is"},
    };
    for (const Case& c : cases) {
        RunResult run = RunTrishot(c.args);
        EXPECT_EQ(run.status, 2) << c.said << "\n" << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

}  // namespace
