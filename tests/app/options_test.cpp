/*
 * Checks how ParseCommandLine turns command-line words into Options, and when it asks for the
 * program to end instead. The tests hand their words to Parse and read the ParsedCommandLine that
 * comes back: an empty exitStatus means the options can be used, a filled one is the status to end
 * with, and output then holds the text to show. Tests that dereference exitStatus assert first
 * that it is there, and those that expect a line to pass print output when it is refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "app/options.h"

namespace {

// Takes the words by value, so putting the program's name in front, where argv[0] belongs, leaves
// the caller's list alone. Parse({"--help"}) reaches ParseCommandLine with a count of 2.
ParsedCommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "trishot");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(Options, NoOptionPlaysInAWindow) {
    ParsedCommandLine parsed = Parse({});
    ASSERT_FALSE(parsed.exitStatus);
    EXPECT_FALSE(parsed.options.headless);
    EXPECT_EQ(parsed.options.refreshHz, 60);
    EXPECT_FALSE(parsed.options.frames);
    EXPECT_FALSE(parsed.options.seed);
    EXPECT_EQ(parsed.options.dumpEvery, 1u);
}

TEST(Options, EveryOptionIsRead) {
    ParsedCommandLine parsed = Parse({"--headless", "--frames", "700", "--refresh", "120", "--seed",
                                      "4294967295", "--dump", "-", "--dump-every", "10",
                                      "--screenshot", "600:out.png", "--screenshot", "0:a:b.png"});
    ASSERT_FALSE(parsed.exitStatus) << parsed.output;
    const Options& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 700u);
    EXPECT_EQ(o.refreshHz, 120);
    // 2^32 - 1, the largest 32-bit unsigned seed. One more, 4294967296, is among the refused lines
    // below.
    EXPECT_EQ(*o.seed, 4294967295u);
    EXPECT_EQ(o.dumpPath, "-");
    EXPECT_EQ(o.dumpEvery, 10u);
    // Asserted rather than expected, since the indexing below needs both entries to exist.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].iteration, 600u);
    EXPECT_EQ(o.screenshots[0].path, "out.png");
    // "0:a:b.png" is split at its first colon, so a path may hold colons of its own.
    EXPECT_EQ(o.screenshots[1].path, "a:b.png");
}

TEST(Options, ReplayOptionsAreRead) {
    ParsedCommandLine record = Parse({"--record", "run.tsreplay", "--seed", "5"});
    ASSERT_FALSE(record.exitStatus) << record.output;
    EXPECT_EQ(record.options.recordPath, "run.tsreplay");
    ParsedCommandLine replay = Parse({"--headless", "--replay", "run.tsreplay", "--dump", "-"});
    ASSERT_FALSE(replay.exitStatus) << replay.output;
    EXPECT_EQ(replay.options.replayPath, "run.tsreplay");
}

TEST(Options, FrameDelayIsAutoOffOrMilliseconds) {
    EXPECT_FALSE(Parse({}).options.frameDelayMs);
    // Words and milliseconds end up in one number: auto as -1, off as 0, a count as itself. Not
    // every count is taken: 16 is refused in the table below.
    const std::pair<const char*, int> cases[] = {{"auto", -1}, {"off", 0}, {"8", 8}};
    for (const auto& [text, expected] : cases) {
        ParsedCommandLine parsed = Parse({"--frame-delay", text});
        ASSERT_FALSE(parsed.exitStatus) << parsed.output;
        EXPECT_EQ(parsed.options.frameDelayMs, expected) << text;
    }
}

TEST(Options, BadCommandLinesExitWithStatusTwoAndSayWhy) {
    // The type is spelled out because nested braces alone give the loop nothing to deduce. The
    // unnamed table lives until the loop ends.
    for (std::vector<const char*> args : std::vector<std::vector<const char*>>{
             {"--frames", "0"},
             {"--frame-delay", "soon"},
             {"--frame-delay", "16"},
             {"--frames", "abc"},
             {"--refresh", "0"},
             {"--seed", "-1"},
             {"--seed", "4294967296"},
             {"--dump-every", "0"},
             {"--screenshot", "600"},
             {"--screenshot", "x:out.png"},
             {"--screenshot", ":out.png"},
             {"--screenshot", "600:"},
             {"--input", "/nonexistent/script"},
             {"--bogus"},
             {"--scale", "0"},
             {"--scale", "9"},
             {"--scale-mode", "stretch"},
             {"--fullscreen", "--windowed"},
             {"--replay", "a.tsreplay", "--record", "b.tsreplay"},
             {"--replay", "a.tsreplay", "--seed", "1"},
             {"--replay", "a.tsreplay", "--input", "/dev/null"},
             {"--take-over-at", "5"},
             {"--replay", "a.tsreplay", "--take-over-at", "-1"},
             {"--replay", "a.tsreplay", "--take-over-at", "5", "--start-at", "5"},
         }) {
        ParsedCommandLine parsed = Parse(args);
        // Parse changed only its own copy, so args[0] is still the first option of the failing
        // case, not the program's name.
        ASSERT_TRUE(parsed.exitStatus) << args[0];
        EXPECT_EQ(*parsed.exitStatus, ExitStatus::kBadInput) << args[0];
        EXPECT_FALSE(parsed.output.empty()) << args[0];
    }
}

// The table above refuses --replay with --input and --replay with --record. Adding --take-over-at
// makes both pairs acceptable, even together.
TEST(Options, ATakeoverLetsAScriptAndARecordingJoinAReplay) {
    // A script that exists on every host (Windows has no /dev/null).
    const std::string script =
        (std::filesystem::temp_directory_path() / "trishot-takeover-script.txt").string();
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before Parse runs. It has to exist by then: a missing script is a refused command line.
    std::ofstream(script) << "0 -\n";
    ParsedCommandLine parsed = Parse({"--headless", "--replay", "a.tsreplay", "--take-over-at",
                                      "600", "--input", script.c_str(), "--record", "b.tsreplay"});
    // Removed before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the file behind.
    std::filesystem::remove(script);
    ASSERT_FALSE(parsed.exitStatus) << parsed.output;
    EXPECT_EQ(parsed.options.takeOverAt, 600u);
    EXPECT_EQ(parsed.options.inputPath, script);
    EXPECT_EQ(parsed.options.recordPath, "b.tsreplay");
}

TEST(Options, HelpAndVersionEndWithStatusZero) {
    for (const char* flag : {"--help", "--version"}) {
        ParsedCommandLine parsed = Parse({flag});
        // Asks whether a status is present, not whether it is nonzero, so a normal end passes here
        // too.
        ASSERT_TRUE(parsed.exitStatus) << flag;
        EXPECT_EQ(*parsed.exitStatus, ExitStatus::kNormalEnd);
        EXPECT_NE(parsed.output.find("trishot"), std::string::npos) << parsed.output;
    }
}

}  // namespace

namespace {

TEST(Options, LockstepDetailAndDrawingOptionsAreRead) {
    ParsedCommandLine parsed =
        Parse({"--headless", "--control", "-", "--dump", "-", "--dump-detail", "--draw-all"});
    ASSERT_FALSE(parsed.exitStatus) << parsed.output;
    EXPECT_EQ(parsed.options.controlPath, "-");
    EXPECT_TRUE(parsed.options.dumpDetail);
    EXPECT_TRUE(parsed.options.drawAll);
    const Options plain = Parse({}).options;
    EXPECT_TRUE(plain.controlPath.empty());
    EXPECT_FALSE(plain.dumpDetail);
    EXPECT_FALSE(plain.drawAll);
}

TEST(Options, ControlWithAnInputScriptOrDetailWithoutADumpIsRefused) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // The first two cases give the same options in opposite orders: the conflict must be found
    // whichever comes first.
    for (const Case& c : {Case{{"--control", "-", "--input", "/dev/null"}, "--input"},
                          Case{{"--input", "/dev/null", "--control", "-"}, "--input"},
                          Case{{"--dump-detail"}, "--dump"}}) {
        ParsedCommandLine parsed = Parse(c.args);
        ASSERT_TRUE(parsed.exitStatus) << c.args[0];
        EXPECT_EQ(*parsed.exitStatus, ExitStatus::kBadInput);
        EXPECT_NE(parsed.output.find(c.says), std::string::npos) << parsed.output;
    }
}

TEST(Options, WindowOptionsAreReadAndUnsetOnesStayUnset) {
    ParsedCommandLine none = Parse({});
    EXPECT_FALSE(none.options.fullscreen);
    EXPECT_FALSE(none.options.scale);
    // Asks whether a mode is present at all; settingsPath shows the same thing by being empty.
    EXPECT_FALSE(none.options.scaleMode);
    EXPECT_EQ(none.options.settingsPath, "");

    ParsedCommandLine parsed =
        Parse({"--fullscreen", "--scale", "8", "--scale-mode", "fit", "--settings", "my.ini"});
    ASSERT_FALSE(parsed.exitStatus) << parsed.output;
    EXPECT_EQ(parsed.options.fullscreen, true);
    // The upper edge of the range: 9 is refused in the table of bad lines, as is 0.
    EXPECT_EQ(parsed.options.scale, 8);
    EXPECT_EQ(parsed.options.scaleMode, "fit");
    EXPECT_EQ(parsed.options.settingsPath, "my.ini");
    EXPECT_EQ(Parse({"--windowed"}).options.fullscreen, false);
}

}  // namespace
