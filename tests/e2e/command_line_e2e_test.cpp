// The binary's command line, exit statuses and refusals.
#include <gtest/gtest.h>

#include "run_trishot.h"

namespace {

// Each test here runs the built program through RunTrishot and judges it from outside, by its exit
// status, its captured output and error text, and at times a dump it wrote. Status 0 stands for a
// run that did what was asked, 2 for bad options, scripts or output requests, and 3 for a window
// that has no display.
TEST(CommandLine, HelpAndVersion) {
    RunResult help = RunTrishot({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--headless", "--frames", "--refresh", "--seed", "--input", "--dump",
                               "--dump-every", "--screenshot", "--version"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    RunResult version = RunTrishot({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("trishot"), std::string::npos);
}

TEST(CommandLine, HelpReadsForAPersonAndErrorsSayWhatTheOptionTakes) {
    RunResult help = RunTrishot({"--help"});
    ASSERT_EQ(help.status, 0);
    // Value names, ranges in words and the keys; none of the parser's own notes.
    for (const char* says : {"--scale N ", "1 to 8", "--refresh HZ ", "--frames N ",
                             "--input FILE ", "Keys:", "F12", "Backspace", "PgUp/PgDn"}) {
        // The blank after a value name pins the whole name: "--scale N " would not match "--scale
        // NUM".
        EXPECT_NE(help.out.find(says), std::string::npos) << says << "\n" << help.out;
    }
    // These are searched for in the whole help text, so an option's description containing the
    // capitalised word "Needs" fails here too.
    for (const char* note : {"Excludes", "Needs", "UINT", "INT:", "TEXT", "POSITIVE", " in ["}) {
        EXPECT_EQ(help.out.find(note), std::string::npos) << note << "\n" << help.out;
    }
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The bounds are probed from both sides: 9 is just above 8, 0 just below 1, and -1 just below
    // a seed range that ends at the largest unsigned 32-bit number.
    for (const Case& c : std::vector<Case>{
             {{"--scale", "abc"}, "--scale takes a whole number from 1 to 8 (got abc)"},
             {{"--scale", "9"}, "--scale takes a whole number from 1 to 8 (got 9)"},
             {{"--headless", "--frames", "0"}, "--frames takes a whole number, 1 or more (got 0)"},
             {{"--headless", "--refresh", "x"}, "--refresh takes a whole number from 1 to 1000"},
             {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295 (got -1)"},
         }) {
        RunResult run = RunTrishot(c.args);
        EXPECT_EQ(run.status, 2) << c.args[0];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST(CommandLine, BadOptionsExitTwoBeforeStarting) {
    // In order: an option without its value, a value out of range, an unknown option, and a
    // screenshot request without the "iteration:path" form.
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--frames"}, {"--headless", "--refresh", "0"}, {"--what"}, {"--screenshot", "x"}}) {
        RunResult run = RunTrishot(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_FALSE(run.err.empty()) << args[0];
    }
}

TEST(CommandLine, BadInputScriptExitsTwoWithTheLine) {
    std::string dir = MakeTempDir("bad-script");
    WriteFile(dir + "/script.txt", "0 -\n# fine so far\n5 z fire\n");
    RunResult run = RunTrishot({"--headless", "--input", dir + "/script.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("fire"), std::string::npos) << run.err;
}

TEST(CommandLine, UnwritableDumpExitsTwo) {
    // A missing directory makes the file impossible to create even for root, which a read-only
    // file would not.
    RunResult run =
        RunTrishot({"--headless", "--frames", "1", "--dump", "/nonexistent/dir/d.json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("/nonexistent/dir/d.json"), std::string::npos) << run.err;
}

TEST(CommandLine, AWindowWithoutAUsableDisplayIsRefused) {
    // With no driver named, SDL falls back to its invisible offscreen driver
    // both when no display is set and when the one set cannot be opened.
    struct Case {
        std::string environment;
        std::string message;
    };
    // `env -u` drops what the tester's own desktop session set, so the outcome doesn't depend on
    // where the test runs. The blank ending each string separates it from the program's path.
    const Case cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ", "no display (use --headless)"},
        {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4999 ",
         "no display: cannot open DISPLAY=:4999 (use --headless)"},
    };
    for (const Case& c : cases) {
        RunResult run = RunTrishot({"--frames", "1"}, c.environment + ShellQuote(TrishotBinary()));
        EXPECT_EQ(run.status, 3) << c.environment;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(CommandLine, HeadlessRunEndsAfterTheFramesAsked) {
    std::string dir = MakeTempDir("frames");
    RunResult run = RunTrishot({"--headless", "--frames", "3", "--dump", dir + "/d.json"});
    EXPECT_EQ(run.status, 0) << run.err;
    auto dump = ReadDump(dir + "/d.json");
    ASSERT_EQ(dump.size(), 3u);
    // Iterations are numbered from 1, so the third and last entry carries frame 3.
    EXPECT_EQ(dump.back()["frame"], 3);
}

TEST(CommandLine, DumpEveryKthIterationToStandardOutput) {
    RunResult run =
        RunTrishot({"--headless", "--frames", "10", "--dump", "-", "--dump-every", "4"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<int> frames;
    std::istringstream lines(run.out);
    // parse throws on anything that isn't JSON, so a stray message on standard output fails the
    // test.
    for (std::string line; std::getline(lines, line);)
        frames.push_back(nlohmann::json::parse(line)["frame"]);
    // Only multiples of 4 are dumped: iteration 10 ends the run but adds no entry of its own.
    EXPECT_EQ(frames, (std::vector<int>{4, 8}));
}

TEST(CommandLine, ScreenshotOfAnIterationNeverReachedIsReported) {
    std::string dir = MakeTempDir("late-shot");
    RunResult run =
        RunTrishot({"--headless", "--frames", "5", "--screenshot", "9:" + dir + "/s.png"});
    // The run stops after iteration 5, so the picture asked for at 9 is never taken, and the
    // status says so although the frames themselves ran.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("s.png"), std::string::npos) << run.err;
}

}  // namespace
