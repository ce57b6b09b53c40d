// The lockstep control channel: a program plays through two pipes, line by
// line, and gets the game the same keys would give as an input script; bad
// control input ends the run as documented.
#include <gtest/gtest.h>

#include <cstdlib>

#include "run_trishot.h"

namespace {

TEST(Lockstep, APythonProgramPlaysThroughPipesAsAnInputScriptWould) {
    constexpr int kIterations = 1000;
    const std::string dir = MakeTempDir("lockstep-pipes");
    // The driver is handed the binary, the iteration count and two paths in the test's folder: one
    // for its dump, one for the input script that the second run replays. Its standard error goes
    // to a file, which the assertion below prints if the driver exits with anything but 0.
    const std::string command =
        "python3 " + ShellQuote(std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/lockstep_driver.py") +
        " " + ShellQuote(TrishotBinary()) + " " + std::to_string(kIterations) + " " +
        ShellQuote(dir + "/lockstep.json") + " " + ShellQuote(dir + "/script.txt") + " 2>" +
        ShellQuote(dir + "/driver.err");
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir + "/driver.err");

    // This run must come second, since it reads the script.txt named on the driver's command line.
    const RunResult scripted =
        RunTrishot({"--headless", "--seed", "1", "--frames", std::to_string(kIterations), "--input",
                    dir + "/script.txt", "--dump", dir + "/scripted.json"});
    ASSERT_EQ(scripted.status, 0) << scripted.err;
    const std::string lockstep = ReadFile(dir + "/lockstep.json");
    // Two dumps cut equally short would still compare equal, so the length is checked as well.
    EXPECT_EQ(ReadDump(dir + "/lockstep.json").size(), static_cast<std::size_t>(kIterations));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both dumps in full, as EXPECT_EQ
    // would.
    EXPECT_TRUE(lockstep == ReadFile(dir + "/scripted.json")) << "the dumps differ";
    // The keys reached the game: it left the title and the player moved.
    const auto dump = ReadDump(dir + "/lockstep.json");
    EXPECT_EQ(dump.back()["state"], 2);
    EXPECT_NE(dump.back()["player"]["y"], dump[40]["player"]["y"]);
}

TEST(Lockstep, TheDodgeBotExamplePlaysAndReports) {
    const std::string dir = MakeTempDir("lockstep-dodge-bot");
    // The order of the redirections matters: standard output goes to the file first, then 2>&1
    // sends standard error after it, so a Python traceback shows up in the failure message.
    const std::string command =
        "python3 " + ShellQuote(std::string(TRISHOT_SOURCE_DIR) + "/examples/dodge_bot.py") +
        " --trishot " + ShellQuote(TrishotBinary()) + " --frames 400 >" +
        ShellQuote(dir + "/out.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir + "/out.txt");
    const std::string out = ReadFile(dir + "/out.txt");
    EXPECT_NE(out.find("stopped after 400 frames: survived"), std::string::npos) << out;
    EXPECT_NE(out.find("score"), std::string::npos) << out;
}

TEST(Lockstep, TheEndOfInputOrQuitEndsTheRunNormally) {
    const std::string dir = MakeTempDir("lockstep-end");
    struct Case {
        const char* lines;
        std::size_t iterations;
    };
    // Each line is one iteration, even a blank one, so the first case gives 4. In the second, quit
    // plays no iteration and the z after it is never played, which leaves 1. Neither an empty file
    // nor esc as the first line gets as far as one dumped iteration.
    for (const Case& c :
         {Case{"z\n-\n\nup\n", 4}, Case{"z\nquit\nz\n", 1}, Case{"", 0}, Case{"esc\n", 0}}) {
        WriteFile(dir + "/control.txt", c.lines);
        const RunResult run = RunTrishot(
            {"--headless", "--control", dir + "/control.txt", "--dump", dir + "/dump.json"});
        EXPECT_EQ(run.status, 0) << c.lines << run.err;
        EXPECT_EQ(ReadDump(dir + "/dump.json").size(), c.iterations) << c.lines;
    }
}

TEST(Lockstep, BadControlInputIsRefusedWithStatusTwo) {
    const std::string dir = MakeTempDir("lockstep-refusals");
    WriteFile(dir + "/control.txt", "z\n-\nup fire\nz\n");
    WriteFile(dir + "/script.txt", "0 -\n");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Only the first case passes --dump, so the dump read after the loop is the one left by the
    // bad line.
    const Case cases[] = {
        {{"--control", dir + "/control.txt", "--dump", dir + "/dump.json"},
         "line 3: unknown key 'fire'"},
        {{"--control", dir + "/control.txt", "--input", dir + "/script.txt"}, "--input"},
        {{"--control", dir + "/missing.txt"}, "missing.txt"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult run = RunTrishot(args);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // The bad line ended the run before its iteration: two iterations were played.
    EXPECT_EQ(ReadDump(dir + "/dump.json").size(), 2u);
}

}  // namespace
