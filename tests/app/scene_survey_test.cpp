// The Practice page's scenes: the watch's rules over a table of runs, then the
// real survey over a whole game (the committed play-through, recorded here
// over the double as the headless kit would play it): the page lists the six
// scenes with their times, and choosing the second boss goes live at the
// fight's first iteration, after the replay's very iterations.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/practice_source.h"
#include "app/replay_session.h"
#include "app/scene_survey.h"
#include "app/theatre/seeded_random_kit.h"
#include "app/theatre/theatre_kit.h"
#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/journal/journal_recorder.h"
#include "kit/journal/replay_file.h"
#include "kit/viewer_port.h"
#include "support/recording_kit.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTitle = 1;
constexpr int kPrologue = 7;

struct WatchCase {
    const char* name;
    std::vector<ScenePoint> points;  // after iterations 0, 1, 2...
    std::vector<PracticeScene> scenes;
};

void PrintTo(const WatchCase& c, std::ostream* out) {
    *out << c.name;
}

class SceneWatchTable : public ::testing::TestWithParam<WatchCase> {};

TEST_P(SceneWatchTable, ListsEachSceneOnceAtItsFirstIteration) {
    const WatchCase& c = GetParam();
    SceneWatch watch;
    std::vector<PracticeScene> scenes;
    for (std::size_t i = 0; i < c.points.size(); ++i) watch.After(c.points[i], i + 1, scenes);
    ASSERT_EQ(scenes.size(), c.scenes.size());
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(scenes[i].name, c.scenes[i].name) << i;
        EXPECT_EQ(scenes[i].iteration, c.scenes[i].iteration) << scenes[i].name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SceneWatchTable,
    ::testing::Values(
        WatchCase{"TitleAndPrologueAreNoScenes", {{kTitle}, {kPrologue}, {kPrologue}}, {}},
        // A stage's first iteration is the one after the iteration that entered it.
        WatchCase{"AStageWhoseBossNeverMoves",
                  {{kTitle}, {kStateStage1, 0, 120}, {kStateStage1, 0, 120}},
                  {{"stage 1", 2}}},
        // The boss moved in iteration 3 (the fourth point): the fight begins there.
        WatchCase{"TheBossBeginsInTheIterationItFirstMoves",
                  {{kPrologue},
                   {kStateStage2, 0, 120},
                   {kStateStage2, 0, 120},
                   {kStateStage2, 0, 119},
                   {kStateStage2, 0, 118}},
                  {{"stage 2", 2}, {"second boss", 3}}},
        WatchCase{"APhaseChangeAloneIsAMove",
                  {{kStateStage3, 0, 120}, {kStateStage3, 1, 120}},
                  {{"stage 3", 1}, {"last boss", 1}}},
        // A stage played again after a game over keeps its first time.
        WatchCase{"AStageReachedAgainIsListedOnce",
                  {{kStateStage1, 0, 120},
                   {kStateStage1, 0, 119},
                   {kTitle},
                   {kStateStage1, 0, 120},
                   {kStateStage1, 0, 119}},
                  {{"stage 1", 1}, {"first boss", 1}}},
        // Each stage's own boss: stage 2's fight is not stage 1's moving on.
        WatchCase{"EachStageWatchesItsOwnBossFromItsStart",
                  {{kStateStage1, 0, 120},
                   {kStateStage1, 0, 119},
                   {kStateStage2, 3, 7},
                   {kStateStage2, 3, 7},
                   {kStateStage2, 3, 6}},
                  {{"stage 1", 1}, {"first boss", 1}, {"stage 2", 3}, {"second boss", 4}}}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

// The headless kit's clock: a 60 Hz refresh, counted in flips.
class SixtyHertz : public ForwardingKit {
  public:
    explicit SixtyHertz(RecordingKit& inner) : ForwardingKit(inner), inner_(inner) {}
    int GetTimeMs() override { return static_cast<int>(inner_.flips * 1000ull / 60); }

  private:
    RecordingKit& inner_;
};

constexpr std::uint32_t kSeed = 1;
// The play-through is back on the title by then.
constexpr std::uint32_t kIterations = 7900;

struct Point {
    int state;
    int bossPhase, bossCountdown;  // the second boss's
};

class PlayThrough : public ::testing::Test {
  protected:
    // The committed whole game, played once for the suite and recorded.
    static void SetUpTestSuite() {
        script_ = new InputScript(InputScript::Load(std::string(TRISHOT_SOURCE_DIR) +
                                                    "/tests/e2e/play_through_seed1.txt"));
        RecordingKit real;
        real.padScript = [](std::uint32_t) { return script_->PadAt(FrameCount); };
        SixtyHertz clock(real);
        SeededRandomKit random(clock, kSeed);
        JournalHeader header;
        header.gameVersion = "9.9";
        header.seed = kSeed;
        header.bestScore = 1;
        JournalRecorder recorder(random, header);
        ResetFrameGlobals();
        InstallKit(&recorder);
        source_ = new std::vector<std::string>;
        points_ = new std::vector<Point>;
        {
            ShootGame game;
            game.afterFrame = [&] {
                std::string line;
                AppendStateLine(line, game);
                source_->push_back(line);
                points_->push_back({game.CurrentState(), game.secondBoss.phaseIndex,
                                    game.secondBoss.phaseCountdown});
                if (FrameCount % kCheckpointEvery == 0)
                    recorder.AfterIteration(FrameCount, Fields(DumpState(game)));
                if (FrameCount == kIterations) real.closeAtFlip = real.flips;
            };
            game.Run();
        }
        InstallKit(nullptr);
        recorder.Finish(FrameCount, RunSummary{}, 1);
        journal_ = new Journal(recorder.Recorded());
    }
    static void TearDownTestSuite() {
        delete script_;
        delete source_;
        delete points_;
        delete journal_;
    }
    static std::vector<StateField> Fields(const nlohmann::json& state) {
        std::vector<StateField> fields;
        for (const auto& [name, value] : state.items()) fields.push_back({name, value.dump()});
        return fields;
    }

    static InputScript* script_;
    static std::vector<std::string>* source_;
    static std::vector<Point>* points_;
    static Journal* journal_;
};
InputScript* PlayThrough::script_ = nullptr;
std::vector<std::string>* PlayThrough::source_ = nullptr;
std::vector<Point>* PlayThrough::points_ = nullptr;
Journal* PlayThrough::journal_ = nullptr;

TEST_F(PlayThrough, ThePageListsTheSixScenesAndTheSecondBossGoesLiveAtItsFirstIteration) {
    const std::vector<Point>& points = *points_;
    ASSERT_FALSE(points.empty());
    ASSERT_EQ(points.back().state, kTitle) << "the play-through no longer reaches its end";

    // The folder's one replay, surveyed for real over a stage of its own.
    const std::string dir = ::testing::TempDir() + "/scene_survey_play_through";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string error;
    ASSERT_TRUE(SaveReplay(dir + "/whole.tsreplay", *journal_, error)) << error;
    RecordingKit surveyed;
    TheatreKit surveyStage(surveyed);
    const PracticeSource source = FindPracticeSource(
        dir, "9.9",
        [&](const Journal& replay, std::vector<PracticeScene>& scenes, std::string& why) {
            return SurveyScenes(surveyStage, replay, scenes, why);
        });
    ASSERT_EQ(fs::path(source.path).filename(), "whole.tsreplay")
        << (source.skipped.empty() ? "" : source.skipped.front());
    MenuValues values;
    ShowPractice(source, values);
    const std::vector<std::string> names = {"stage 1",     "first boss", "stage 2",
                                            "second boss", "stage 3",    "last boss"};
    ASSERT_EQ(values.practiceScenes.size(), names.size()) << values.practiceNote;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(values.practiceScenes[i].name, names[i]);
        EXPECT_EQ(values.practiceScenes[i].time, PracticeTime(source.scenes[i].iteration));
        if (i > 0) {
            EXPECT_LT(source.scenes[i - 1].iteration, source.scenes[i].iteration);
        }
    }

    // The second boss: the first iteration in which it moves, in stage 2.
    const std::uint64_t at = source.scenes[3].iteration;
    ASSERT_GT(at, 0u);
    ASSERT_LT(at, points.size());
    const Point before = points[at - 1], during = points[at];
    EXPECT_EQ(before.state, kStateStage2);
    EXPECT_EQ(during.state, kStateStage2);
    EXPECT_NE(std::make_pair(before.bossPhase, before.bossCountdown),
              std::make_pair(during.bossPhase, during.bossCountdown));
    std::uint64_t stage2 = 0;
    while (points[stage2].state != kStateStage2) ++stage2;
    EXPECT_EQ(source.scenes[2].iteration, stage2 + 1);
    EXPECT_EQ(std::make_pair(points[stage2].bossPhase, points[stage2].bossCountdown),
              std::make_pair(before.bossPhase, before.bossCountdown))
        << "the second boss moved before the iteration listed";

    // Choosing it: the replay's answers up to it, then the player's from it on.
    Options options;
    options.headless = true;  // no replay folder: nothing is written
    ReplaySession session(options, "9.9");
    ASSERT_TRUE(session.Prepare(error)) << error;
    RecordingKit real;
    std::optional<std::uint64_t> firstLive;
    real.padScript = [&](std::uint32_t) {
        if (!firstLive) firstLive = FrameCount;
        return kPadUp;
    };
    SixtyHertz clock(real);
    TheatreKit stage(clock);
    NoViewer port;
    ResetFrameGlobals();
    InstallKit(&session.Practise(stage, port, source.path, source.replay, at));
    std::vector<std::string> lines;
    {
        ShootGame game;
        game.afterFrame = [&] {
            std::string line;
            AppendStateLine(line, game);
            lines.push_back(line);
            session.AfterFrame(game);
            if (FrameCount == at + 60) real.closeAtFlip = real.flips;
        };
        game.Run();
    }
    InstallKit(nullptr);
    ASSERT_TRUE(firstLive.has_value()) << "the run never went live";
    EXPECT_EQ(*firstLive, at);
    ASSERT_GE(lines.size(), at);
    for (std::uint64_t i = 0; i < at; ++i) ASSERT_EQ(lines[i], (*source_)[i]) << "iteration " << i;
}

}  // namespace
