// --replay FILE --take-over-at N, headless: a bot plays on from N through the
// control channel, the new replay plays back exactly, and bad requests get
// their status and reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kit/journal/replay_file.h"
#include "run_trishot.h"

namespace {

std::string Source() {
    return std::string(TRISHOT_SOURCE_DIR) + "/tests/replays/first_boss.tsreplay";
}

// The game with its own runtime, config and data folders in `dir`.
std::string Private(const std::string& dir) {
    std::filesystem::create_directories(dir + "/runtime");
    return "env XDG_RUNTIME_DIR=" + ShellQuote(dir + "/runtime") +
           " XDG_CONFIG_HOME=" + ShellQuote(dir + "/config") +
           " XDG_DATA_HOME=" + ShellQuote(dir + "/data") + " " + ShellQuote(TrishotBinary());
}

TEST(TakeoverHeadless, TheDodgeBotPlaysOnFromTheBossAndItsReplayPlaysBack) {
    const std::string dir = MakeTempDir("takeover-bot");
    constexpr int kAt = 2800;  // the first boss is on screen
    const std::string command =
        "env XDG_RUNTIME_DIR=" + ShellQuote(dir) + " XDG_CONFIG_HOME=" + ShellQuote(dir) +
        " XDG_DATA_HOME=" + ShellQuote(dir) + " python3 " +
        ShellQuote(std::string(TRISHOT_SOURCE_DIR) + "/examples/dodge_bot.py") + " --trishot " +
        ShellQuote(TrishotBinary()) + " --replay " + ShellQuote(Source()) + " --take-over-at " +
        std::to_string(kAt) + " --frames 300 --record " + ShellQuote(dir + "/bot.tsreplay") + " >" +
        ShellQuote(dir + "/out.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir + "/out.txt");
    const std::string out = ReadFile(dir + "/out.txt");
    EXPECT_NE(out.find("after " + std::to_string(kAt + 300) + " frames"), std::string::npos) << out;

    const RunResult source = RunTrishot(
        {"--headless", "--replay", Source(), "--dump", dir + "/source.json"}, Private(dir));
    ASSERT_EQ(source.status, 0) << source.err;
    const RunResult again =
        RunTrishot({"--headless", "--replay", dir + "/bot.tsreplay", "--dump", dir + "/bot.json"},
                   Private(dir));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("practice run, taken over at iteration 2800"), std::string::npos)
        << again.err;
    const auto before = ReadDump(dir + "/source.json");
    const auto after = ReadDump(dir + "/bot.json");
    ASSERT_EQ(after.size(), static_cast<std::size_t>(kAt + 300));
    for (int i = 0; i < kAt; ++i) ASSERT_EQ(after[i], before[i]) << "line " << i;

    const DecodedReplay raw = DecodeReplay([&] {
        const std::string bytes = ReadFile(dir + "/bot.tsreplay");
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }());
    ASSERT_TRUE(raw.journal);
    const JournalHeader& h = raw.journal->header;
    EXPECT_TRUE(h.practice);
    EXPECT_EQ(h.sourceFile, "first_boss.tsreplay");
    EXPECT_EQ(h.takeoverAt, static_cast<std::uint64_t>(kAt));
    const std::string sourceBytes = ReadFile(Source());
    EXPECT_EQ(h.sourceBytes, sourceBytes.size());
    EXPECT_EQ(h.sourceCrc,
              ReplayFileSum(std::vector<std::uint8_t>(sourceBytes.begin(), sourceBytes.end())));
}

TEST(TakeoverHeadless, AnInputScriptsLinesBeforeTheTakeoverOnlySetWhatIsHeldAtIt) {
    const std::string dir = MakeTempDir("takeover-script");
    // Up from before the takeover (and an Escape that the replay's part never sees).
    WriteFile(dir + "/up.txt", "100 esc\n101 up\n");
    const RunResult run =
        RunTrishot({"--headless", "--replay", Source(), "--take-over-at", "1000", "--input",
                    dir + "/up.txt", "--frames", "1100", "--dump", dir + "/up.json"},
                   Private(dir));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dump = ReadDump(dir + "/up.json");
    ASSERT_EQ(dump.size(), 1100u);
    EXPECT_LT(dump[1099]["player"]["y"].get<double>(), dump[999]["player"]["y"].get<double>());
}

// The control channel's first line is the takeover's iteration's: a file of
// a known number of lines is read to its end after the takeover, never before
// (a file ends, so a channel read too early ends the run early, not hangs).
TEST(TakeoverHeadless, TheControlChannelIsFirstReadAtTheTakeover) {
    const std::string dir = MakeTempDir("takeover-control");
    constexpr int kAt = 1000;
    constexpr int kLines = 50;
    std::string lines;
    for (int i = 0; i < kLines; ++i) lines += "up\n";
    WriteFile(dir + "/control.txt", lines);
    const RunResult run =
        RunTrishot({"--headless", "--replay", Source(), "--take-over-at", std::to_string(kAt),
                    "--control", dir + "/control.txt", "--dump", dir + "/control.json"},
                   Private(dir));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dump = ReadDump(dir + "/control.json");
    // Each line holds one iteration from the takeover on; the end of the file ends the run.
    ASSERT_EQ(dump.size(), static_cast<std::size_t>(kAt + kLines));
    EXPECT_LT(dump.back()["player"]["y"].get<double>(), dump[kAt - 1]["player"]["y"].get<double>());
}

TEST(TakeoverHeadless, BadTakeoversAreRefusedWithTheirReason) {
    const std::string dir = MakeTempDir("takeover-refused");
    // A copy of the source whose first checkpoint says something else.
    const std::string bytes = ReadFile(Source());
    DecodedReplay decoded = DecodeReplay(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(decoded.journal);
    Journal damaged = *decoded.journal;
    ASSERT_FALSE(damaged.checkpoints.empty());
    damaged.checkpoints[0].fieldSums[0] ^= 1;
    std::string error;
    ASSERT_TRUE(SaveReplay(dir + "/damaged.tsreplay", damaged, error)) << error;

    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {"past the end",
         {"--headless", "--replay", Source(), "--take-over-at", "2911"},
         2,
         "the replay ends at iteration 2909"},
        {"just past the end (its last is the one that ended it)",
         {"--headless", "--replay", Source(), "--take-over-at", "2910"},
         2,
         "the replay ends at iteration 2909"},
        {"without a replay", {"--headless", "--take-over-at", "5"}, 2, "--replay"},
        {"diverging before it",
         {"--headless", "--replay", dir + "/damaged.tsreplay", "--take-over-at", "2000"},
         4,
         "diverged at iteration 600"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunTrishot(c.args, Private(dir));
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    }
}

}  // namespace

namespace {

// Return in the theatre at the first boss, 3 s of play with a mark and a
// return to it, Escape: the folder's new replay plays back exactly, its
// state up to the takeover is the source's, and it is a practice run.
TEST(TakeoverWindow, ReturnInTheTheatreRecordsAPracticeRunThatPlaysBack) {
    const std::string dir = MakeTempDir("xvfb-takeover");
    const std::string script = std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/takeover_in_xvfb.sh";
    const std::string command = "bash " + ShellQuote(script) + " " + ShellQuote(TrishotBinary()) +
                                " " + ShellQuote(dir) + " " + ShellQuote(Source()) + " 2800 >" +
                                ShellQuote(dir + "/said.txt");
    const std::optional<int> status = RunXvfbScript(command);
    if (!status) GTEST_SKIP() << "no working X display on this machine (see above)";
    ASSERT_EQ(*status, 0) << ReadFile(dir + "/stderr.txt");

    std::vector<std::string> replays;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/data/trishot/replays"))
        if (entry.path().extension() == ".tsreplay") replays.push_back(entry.path().string());
    ASSERT_EQ(replays.size(), 1u) << ReadFile(dir + "/stderr.txt");
    EXPECT_NE(replays[0].find("_practice.tsreplay"), std::string::npos) << replays[0];
    const std::string bytes = ReadFile(replays[0]);
    const DecodedReplay decoded =
        DecodeReplay(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(decoded.journal) << decoded.error->message;
    const JournalHeader& h = decoded.journal->header;
    EXPECT_TRUE(h.practice);
    EXPECT_EQ(h.sourceFile, "first_boss.tsreplay");
    EXPECT_EQ(h.takeoverAt, 2801u);  // paused showing 2800: the next iteration is the player's
    EXPECT_GT(h.iterations, h.takeoverAt);

    const RunResult again = RunTrishot(
        {"--headless", "--replay", replays[0], "--dump", dir + "/again.json"}, Private(dir));
    ASSERT_EQ(again.status, 0) << again.err;
    const RunResult source = RunTrishot(
        {"--headless", "--replay", Source(), "--dump", dir + "/source.json"}, Private(dir));
    ASSERT_EQ(source.status, 0) << source.err;
    const auto before = ReadDump(dir + "/source.json");
    const auto after = ReadDump(dir + "/again.json");
    ASSERT_GE(after.size(), h.takeoverAt);
    for (std::uint64_t i = 0; i < h.takeoverAt; ++i) ASSERT_EQ(after[i], before[i]) << "line " << i;
}

}  // namespace
