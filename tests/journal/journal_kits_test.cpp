// The recording and replaying kits over the recording double: what is
// journalled, that a run played back sees exactly the recorded answers, and
// how a playback that parts from its replay is caught.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/frame_clock.h"
#include "frame/game_frame.h"
#include "kit/journal/journal_player.h"
#include "kit/journal/journal_recorder.h"
#include "support/recording_kit.h"

namespace {

// What the game saw in each iteration: its state and the clock it read.
struct Seen {
    int state = 0;
    int clock = 0;
    bool operator==(const Seen&) const = default;
};

// Runs the frame (title, prologue, stage 1 placeholder) over `kit` and notes each iteration.
std::vector<Seen> RunFrame(KitBackend& kit, const std::function<void()>& afterFrame = {}) {
    ResetFrameGlobals();
    InstallKit(&kit);
    GameFrame frame;
    std::vector<Seen> seen;
    frame.afterFrame = [&] {
        seen.push_back({frame.CurrentState(), GetTimeMs()});
        if (afterFrame) afterFrame();
    };
    frame.Run();
    InstallKit(nullptr);
    return seen;
}

std::vector<StateField> State(int state) {
    return {{"frame", std::to_string(FrameCount)}, {"state", std::to_string(state)}};
}

class JournalKits : public ::testing::Test {
  protected:
    // A run in which Z is pressed on the title at flip 60 and the window closes at flip 1400.
    Journal Record() {
        RecordingKit real;
        real.msPerFlip = 17;
        real.padScript = [](std::uint32_t flips) { return flips == 60 ? kPadButton1 : 0; };
        real.closeAtFlip = 1400;
        JournalRecorder recorder(real, JournalHeader{});
        recorded = RunFrame(recorder, [&] { recorder.AfterIteration(FrameCount, State(0)); });
        recorder.Finish(FrameCount, RunSummary{10, 3, 7}, 10);
        realDraws = real.Calls("FlipScreen");
        return recorder.Recorded();
    }

    std::vector<Seen> recorded;
    int realDraws = 0;
};

TEST_F(JournalKits, RecordingKeepsEveryAnswerInOrderAndPassesTheRestThrough) {
    Journal journal = Record();
    // 29 calibration flips plus one per iteration reached the real kit.
    EXPECT_EQ(realDraws, 29 + static_cast<int>(recorded.size()));
    // The calibration's 30 readings, one on entering the title and one on entering the prologue,
    // then one per iteration of the timed prologue.
    ASSERT_GE(journal.clock.size(), 32u);
    for (std::size_t i = 1; i < 30; ++i) EXPECT_EQ(journal.clock[i] - journal.clock[i - 1], 17);
    // The title reads the pad until Z: two runs.
    ASSERT_EQ(journal.pad.runs.size(), 2u);
    EXPECT_EQ(journal.pad.runs[0], (AnswerRun{0, 31}));
    EXPECT_EQ(journal.pad.runs[1], (AnswerRun{kPadButton1, 1}));
    // Every iteration asked for messages; the last answer closed the window.
    EXPECT_EQ(journal.messages.Total(), recorded.size() + 1);
    EXPECT_EQ(journal.messages.runs.back(), (AnswerRun{-1, 1}));
    EXPECT_EQ(journal.keys.Total(), recorded.size());
    // Checkpoints after iterations 600 and 1200.
    ASSERT_EQ(journal.checkpoints.size(), 2u);
    EXPECT_EQ(journal.checkpoints[0].iteration, 600u);
    EXPECT_EQ(journal.checkpointFields, (std::vector<std::string>{"frame", "state"}));
    EXPECT_EQ(journal.header.iterations, recorded.size());
    EXPECT_EQ(journal.header.final, (RunSummary{10, 3, 7}));
}

TEST_F(JournalKits, PlaybackOverAnotherClockAndPadSeesTheRecordedRun) {
    Journal journal = Record();
    RecordingKit other;
    other.msPerFlip = 5;
    other.pad = kPadButton1;  // Z held throughout: the journal's pad wins
    JournalPlayer player(other, journal);
    std::vector<Seen> replayed =
        RunFrame(player, [&] { player.AfterIteration(FrameCount, State(0)); });
    player.Finish(FrameCount, RunSummary{10, 3, 7});
    EXPECT_EQ(replayed, recorded);
    EXPECT_FALSE(player.Diverged());
    EXPECT_FALSE(player.StoppedEarly());
    // Drawing still reached the real kit.
    EXPECT_EQ(other.Calls("FlipScreen"), realDraws);
}

TEST_F(JournalKits, TheViewerClosingTheWindowOrPressingEscapeStopsEarlyWithoutDivergence) {
    Journal journal = Record();
    for (bool escape : {false, true}) {
        RecordingKit viewer;
        if (escape) {
            viewer.escapeScript = [](std::uint32_t flips) { return flips >= 329; };
        } else {
            viewer.closeAtFlip = 329;
        }
        JournalPlayer player(viewer, journal);
        std::vector<Seen> replayed = RunFrame(player);
        player.Finish(FrameCount, RunSummary{});
        EXPECT_TRUE(player.StoppedEarly()) << escape;
        EXPECT_FALSE(player.Diverged()) << escape;
        EXPECT_EQ(replayed.size(), 300u) << escape;
    }
}

TEST_F(JournalKits, ACheckpointThatDiffersStopsThePlaybackAndNamesTheFields) {
    Journal journal = Record();
    RecordingKit other;
    JournalPlayer player(other, journal);
    std::vector<Seen> replayed = RunFrame(player, [&] {
        std::vector<StateField> state = State(0);
        if (FrameCount >= 1000) state[1].value = "99";
        player.AfterIteration(FrameCount, state);
    });
    player.Finish(FrameCount, RunSummary{10, 3, 7});
    ASSERT_TRUE(player.Diverged());
    EXPECT_EQ(player.Diverged()->iteration, 1200u);
    EXPECT_EQ(player.Diverged()->fields, std::vector<std::string>{"state"});
    // The run ended right after the checkpoint.
    EXPECT_EQ(replayed.size(), 1200u);
}

TEST_F(JournalKits, AFinalSummaryOrLengthThatDiffersIsADivergence) {
    Journal journal = Record();
    {
        RecordingKit other;
        JournalPlayer player(other, journal);
        RunFrame(player);
        player.Finish(FrameCount, RunSummary{20, 3, 7});
        ASSERT_TRUE(player.Diverged());
        EXPECT_EQ(player.Diverged()->iteration, recorded.size());
        ASSERT_EQ(player.Diverged()->fields.size(), 1u);
        EXPECT_EQ(player.Diverged()->fields[0], "score (recorded 10, now 20)");
    }
    {
        // The game goes on past the replay's end and asks for more than it holds.
        Journal cut = journal;
        cut.messages.runs.back() = AnswerRun{0, 1};
        RecordingKit other;
        JournalPlayer player(other, cut);
        RunFrame(player);
        player.Finish(FrameCount, RunSummary{10, 3, 7});
        ASSERT_TRUE(player.Diverged());
        EXPECT_EQ(player.Diverged()->iteration, recorded.size());
        EXPECT_EQ(player.Diverged()->what,
                  "the game asked for Escape more often than the replay holds");
    }
    {
        // The replay holds answers the game never asked for.
        Journal longer = journal;
        longer.pad.Append(kPadUp);
        RecordingKit other;
        JournalPlayer player(other, longer);
        RunFrame(player);
        player.Finish(FrameCount, RunSummary{10, 3, 7});
        ASSERT_TRUE(player.Diverged());
        EXPECT_EQ(player.Diverged()->what, "the game ended with answers of the replay left over");
    }
}

// Each of the end's checks on its own: the run's length, then every field of
// the final summary, named with both values.
TEST_F(JournalKits, EachFieldOfTheEndThatDiffersIsNamed) {
    const Journal journal = Record();
    const struct {
        const char* name;
        std::uint64_t extraIterations;
        RunSummary final;
        const char* what;
        std::vector<std::string> fields;
    } cases[] = {
        {"as recorded", 0, RunSummary{10, 3, 7}, "", {}},
        {"one iteration more", 1, RunSummary{10, 3, 7}, "", {}},
        {"another score",
         0,
         RunSummary{20, 3, 7},
         "the final summary differs",
         {"score (recorded 10, now 20)"}},
        {"other lives",
         0,
         RunSummary{10, 2, 7},
         "the final summary differs",
         {"lives (recorded 3, now 2)"}},
        {"another scene",
         0,
         RunSummary{10, 3, 8},
         "the final summary differs",
         {"state (recorded 7, now 8)"}},
        {"all three",
         0,
         RunSummary{11, 4, 6},
         "the final summary differs",
         {"score (recorded 10, now 11)", "lives (recorded 3, now 4)", "state (recorded 7, now 6)"}},
    };
    for (const auto& c : cases) {
        RecordingKit other;
        JournalPlayer player(other, journal);
        RunFrame(player);
        const std::uint64_t length = FrameCount + c.extraIterations;
        player.Finish(length, c.final);
        if (c.extraIterations != 0) {
            ASSERT_TRUE(player.Diverged()) << c.name;
            EXPECT_EQ(player.Diverged()->what, "the run's length in iterations (recorded " +
                                                   std::to_string(FrameCount) + ", now " +
                                                   std::to_string(length) + ")")
                << c.name;
            continue;
        }
        EXPECT_EQ(player.Diverged() ? player.Diverged()->what : "", c.what) << c.name;
        if (player.Diverged()) {
            EXPECT_EQ(player.Diverged()->fields, c.fields) << c.name;
        }
    }
}

// A replay whose answers were not all used did not play as recorded, whichever
// kind is left over, and however little: one more of the last value only
// lengthens the last run.
TEST_F(JournalKits, AnyAnswerLeftOverAtTheEndIsADivergence) {
    const Journal journal = Record();
    const struct {
        const char* name;
        std::function<void(Journal&)> addOne;
    } cases[] = {
        {"a clock reading", [](Journal& j) { j.clock.push_back(j.clock.back() + 17); }},
        {"a pad answer of a new value", [](Journal& j) { j.pad.Append(kPadUp); }},
        {"a pad answer like the last", [](Journal& j) { j.pad.runs.back().count += 1; }},
        {"an Escape answer", [](Journal& j) { j.keys.Append(0); }},
        {"a message answer", [](Journal& j) { j.messages.Append(0); }},
    };
    for (const auto& c : cases) {
        Journal longer = journal;
        c.addOne(longer);
        RecordingKit other;
        JournalPlayer player(other, longer);
        RunFrame(player);
        player.Finish(FrameCount, RunSummary{10, 3, 7});
        ASSERT_TRUE(player.Diverged()) << c.name;
        EXPECT_EQ(player.Diverged()->what, "the game ended with answers of the replay left over")
            << c.name;
    }
    // And as recorded, nothing is left over.
    RecordingKit other;
    JournalPlayer player(other, journal);
    RunFrame(player);
    player.Finish(FrameCount, RunSummary{10, 3, 7});
    EXPECT_FALSE(player.Diverged()) << player.Diverged()->what;
}

// The game may read on after the playback parted from its replay (the rest of
// the iteration): the reason reported is the first one.
TEST(JournalPlayer, TheFirstDivergenceIsTheOneReported) {
    RecordingKit other;
    JournalPlayer player(other, Journal{});
    EXPECT_EQ(player.GetPadInput(kPadKeyAndPad1), 0);
    player.GetTimeMs();
    ASSERT_TRUE(player.Diverged());
    EXPECT_EQ(player.Diverged()->what, "the game read the pad more often than the replay holds");
}

}  // namespace
