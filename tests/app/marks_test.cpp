// Marks over the recording double: a run sets a mark, plays on, goes back and
// plays another path; its replay plays back exactly and equals a straight run
// of the path played. Going back a thousand times loads nothing again.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include "app/replay_session.h"
#include "app/theatre/seeded_random_kit.h"
#include "app/theatre/theatre_kit.h"
#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/journal/journal_player.h"
#include "kit/journal/journal_recorder.h"
#include "kit/journal/replay_file.h"
#include "kit/sdl/random.h"
#include "kit/viewer_port.h"
#include "support/recording_kit.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kMarkAt = 200;  // in stage 1
constexpr std::uint32_t kBackAt = 320;
constexpr std::uint32_t kEndAt = 500;

// Z on the title, C in the prologue, then `play`'s keys.
int Keys(std::uint32_t iteration, int play) {
    if (iteration == 2) return kPadButton1;
    if (iteration == 5) return kPadButton3;
    return iteration < 6 ? 0 : play;
}

// The first line where two runs differ (their length when none does).
std::size_t FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i == a.size() && i == b.size() ? a.size() : i;
}

std::string Line(const ShootGame& game) {
    std::string line;
    AppendStateLine(line, game);
    return line;
}

class Marks : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = ::testing::TempDir() + "/marks_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        options_.headless = true;  // no replay folder: the run records into --record's file
        options_.seed = 5;
        options_.recordPath = dir_ + "/run.tsreplay";
    }

    // A straight run of a path: its lines by iteration.
    std::vector<std::string> Straight(const std::function<int(std::uint32_t)>& path,
                                      std::uint32_t end) {
        RecordingKit real;
        real.randomDefault = 3;
        real.padScript = [&](std::uint32_t) { return path(FrameCount); };
        real.closeAtFlip = 29 + end;
        SeededRandomKit seeded(real, 5);
        InstallKit(&seeded);
        ResetFrameGlobals();
        ShootGame game;
        std::vector<std::string> lines;
        game.afterFrame = [&] { lines.push_back(Line(game)); };
        game.Run();
        InstallKit(nullptr);
        return lines;
    }

    std::string dir_;
    Options options_;
};

TEST_F(Marks, BackToAMarkPlaysAnotherPathAndTheReplayIsThatPathPlayedStraight) {
    ReplaySession session(options_, "1.2.3");
    std::string error;
    ASSERT_TRUE(session.Prepare(error)) << error;
    RecordingKit real;
    real.randomDefault = 3;
    int play = kPadButton1 | kPadUp;  // path A: up; after going back, path B: down
    real.padScript = [&](std::uint32_t) { return Keys(FrameCount, play); };
    // The real kit draws its random numbers from the run's seed, as the SDL kit does.
    SeededRandomKit seeded(real, 5);
    TheatreKit stage(seeded);
    NoViewer port;
    ResetFrameGlobals();
    InstallKit(&session.Wrap(stage));
    bool wentBack = false;
    std::vector<std::string> lines;  // the path played, as it stands
    for (int run = 0; run < 2; ++run) {
        ShootGame game;
        game.afterFrame = [&] {
            if (lines.size() >= FrameCount) lines.resize(FrameCount - 1);
            lines.push_back(Line(game));
            session.AfterFrame(game);
            if (FrameCount == kMarkAt && !wentBack) {
                EXPECT_FALSE(session.HasMark());
                ASSERT_TRUE(session.SetMark());
            }
            if (FrameCount == kBackAt && !wentBack) {
                stage.SetRestarting(true);
                stage.processMessage = [] { return -1; };
            }
            if (FrameCount == kEndAt) stage.processMessage = [] { return -1; };
        };
        game.Run();
        if (run == 1) {
            EXPECT_EQ(session.Finish(game), ExitStatus::kNormalEnd);
            break;
        }
        wentBack = true;
        play = kPadButton1 | kPadDown;
        ResetFrameGlobals();
        InstallKit(&session.BackToMark(stage, port));
        EXPECT_EQ(FrameCount, 0u);
    }
    InstallKit(nullptr);
    ASSERT_EQ(lines.size(), kEndAt);

    const std::vector<std::string> straight = Straight(
        [](std::uint32_t i) { return Keys(i, kPadButton1 | (i < kMarkAt ? kPadUp : kPadDown)); },
        kEndAt);
    ASSERT_EQ(straight.size(), kEndAt);
    ASSERT_EQ(FirstDifference(lines, straight), lines.size()) << "they part there";
    // The other path really was another: up until the back, down after it.
    EXPECT_NE(lines[kBackAt - 1],
              Straight([](std::uint32_t i) { return Keys(i, kPadButton1 | kPadUp); },
                       kBackAt)[kBackAt - 1]);

    // The replay is the path played: a practice run that plays back exactly.
    const DecodedReplay decoded = LoadReplay(options_.recordPath, "1.2.3");
    ASSERT_TRUE(decoded.journal) << decoded.error->message;
    EXPECT_TRUE(decoded.journal->header.practice);
    EXPECT_EQ(decoded.journal->header.iterations, kEndAt);
    RecordingKit other;
    other.randomDefault = 3;
    other.msPerFlip = 33;
    SeededRandomKit otherSeeded(other, 5);
    JournalPlayer player(otherSeeded, *decoded.journal);
    InstallKit(&player);
    ResetFrameGlobals();
    ShootGame game;
    std::vector<std::string> again;
    game.afterFrame = [&] { again.push_back(Line(game)); };
    game.Run();
    const std::int64_t score =
        std::int64_t{game.scoreThousands} * 1000 + game.scoreHundreds * 100 + game.scoreTens * 10;
    player.Finish(FrameCount, RunSummary{score, game.lives, game.CurrentState()});
    InstallKit(nullptr);
    EXPECT_FALSE(player.Diverged()) << player.Diverged()->what;
    EXPECT_EQ(FirstDifference(again, straight), straight.size());
}

TEST_F(Marks, AThousandReturnsLoadNothingAgainAndHoldNoMore) {
    ReplaySession session(options_, "1.2.3");
    std::string error;
    ASSERT_TRUE(session.Prepare(error)) << error;
    RecordingKit real;
    real.randomDefault = 3;
    real.padScript = [&](std::uint32_t) { return Keys(FrameCount, kPadButton1); };
    TheatreKit stage(real);
    NoViewer port;
    ResetFrameGlobals();
    InstallKit(&session.Wrap(stage));
    constexpr int kReturns = 1000;
    std::map<std::string, int> afterFirst;
    const char* kMaking[] = {"LoadImageFile", "LoadImageStrip", "CutImage",   "CreateFontToHandle",
                             "LoadSoundFile", "InitializeKit",  "FinalizeKit"};
    for (int run = 0; run <= kReturns; ++run) {
        ShootGame game;
        game.afterFrame = [&] {
            session.AfterFrame(game);
            if (FrameCount == 20 && run == 0) session.SetMark();
            if (FrameCount == 25) {
                stage.SetRestarting(run < kReturns);
                stage.processMessage = [] { return -1; };
            }
        };
        game.Run();
        if (run == 0)
            for (const char* name : kMaking) afterFirst[name] = real.Calls(name);
        if (run == kReturns) break;
        ResetFrameGlobals();
        InstallKit(&session.BackToMark(stage, port));
    }
    for (const char* name : kMaking) {
        const int expected = std::string(name) == "FinalizeKit" ? 1 : afterFirst[name];
        EXPECT_EQ(real.Calls(name), expected) << name;
    }
    EXPECT_EQ(session.Finish(ShootGame{}), ExitStatus::kNormalEnd);
    InstallKit(nullptr);
    const DecodedReplay decoded = LoadReplay(options_.recordPath, "1.2.3");
    ASSERT_TRUE(decoded.journal) << decoded.error->message;
    // Each return dropped what came after the mark: the replay is 25 iterations long.
    EXPECT_EQ(decoded.journal->messages.Total(), 26u);
}

}  // namespace
#endif

#ifndef _WIN32
namespace {

// After going back, the numbers drawn are a fresh generator's from the run's
// seed, as its replay played back will draw them, whatever the path left
// behind drew: never the kit's earlier answers kept for the same places.
TEST(MarksRandom, ThePathFromTheMarkDrawsWhatAPlaybackWill) {
    Options options;
    options.headless = true;
    options.seed = 5;
    options.recordPath = ::testing::TempDir() + "/marks_random.tsreplay";
    ReplaySession session(options, "1.2.3");
    std::string error;
    ASSERT_TRUE(session.Prepare(error)) << error;
    RecordingKit real;
    SeededRandomKit seeded(real, 5);
    TheatreKit stage(seeded);
    NoViewer port;
    ResetFrameGlobals();
    InstallKit(&session.Wrap(stage));
    ASSERT_EQ(ProcessMessage(), 0);  // iteration 0
    GetRandom(10);
    GetRandom(10);
    FrameCount = 1;
    ASSERT_TRUE(session.SetMark());
    ASSERT_EQ(ProcessMessage(), 0);  // iteration 1: the path left behind draws small numbers
    for (int i = 0; i < 5; ++i) GetRandom(10);

    ResetFrameGlobals();
    InstallKit(&session.BackToMark(stage, port));
    ASSERT_EQ(ProcessMessage(), 0);  // iteration 0 again, from the journal
    GetRandom(10);
    GetRandom(10);
    FrameCount = 1;
    ASSERT_EQ(ProcessMessage(), 0);  // live: another path, other numbers
    KitRandom fresh(5);
    fresh.Next(10);
    fresh.Next(10);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GetRandom(1000000), fresh.Next(1000000)) << i;
    InstallKit(nullptr);
}

}  // namespace
#endif

#ifndef _WIN32
namespace {

// The score of the path a return dropped is not the run's: the replay's best
// score is the best of the path played.
TEST(MarksScore, TheBestScoreOfAPathLeftBehindDoesNotCount) {
    Options options;
    options.headless = true;
    options.seed = 5;
    options.recordPath = ::testing::TempDir() + "/marks_score.tsreplay";
    ReplaySession session(options, "1.2.3");
    std::string error;
    ASSERT_TRUE(session.Prepare(error)) << error;
    RecordingKit real;
    SeededRandomKit seeded(real, 5);
    TheatreKit stage(seeded);
    NoViewer port;
    ResetFrameGlobals();
    InstallKit(&session.Wrap(stage));
    ShootGame game;
    ProcessMessage();
    FrameCount = 1;
    session.AfterFrame(game);
    ASSERT_TRUE(session.SetMark());
    ProcessMessage();
    game.scoreThousands = 9;  // the path left behind scores 9000
    FrameCount = 2;
    session.AfterFrame(game);

    ResetFrameGlobals();
    InstallKit(&session.BackToMark(stage, port));
    game.scoreThousands = 0;
    ProcessMessage();  // iteration 0 again
    FrameCount = 1;
    session.AfterFrame(game);
    ProcessMessage();  // live
    game.scoreHundreds = 3;
    FrameCount = 2;
    session.AfterFrame(game);
    EXPECT_EQ(session.Finish(game), ExitStatus::kNormalEnd);
    InstallKit(nullptr);
    const DecodedReplay decoded = LoadReplay(options.recordPath, "1.2.3");
    ASSERT_TRUE(decoded.journal) << decoded.error->message;
    EXPECT_EQ(decoded.journal->header.bestScore, 300);
    EXPECT_TRUE(decoded.journal->header.practice);
}

}  // namespace
#endif
