// Taking a replay over: the game plays the replay's answers up to the
// takeover's iteration, exactly, then the new input's; the recording made
// meanwhile is an ordinary replay that plays back to its end.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/journal/journal_player.h"
#include "kit/journal/journal_recorder.h"
#include "kit/journal/takeover_kit.h"
#include "support/recording_kit.h"

namespace {

constexpr std::uint32_t kCalibration = 29;
constexpr std::uint32_t kSourceIterations = 2900;

// The checkpoint fields of the game's state now.
std::vector<StateField> Fields(const ShootGame& game) {
    const nlohmann::json state = DumpState(game);
    std::vector<StateField> fields;
    for (const auto& [name, value] : state.items()) fields.push_back({name, value.dump()});
    return fields;
}

// The game over `kit` until it ends: its state line after every iteration. `checkpoint`
// is given the state at each of the journals' checkpoint iterations.
std::vector<std::string> Lines(
    KitBackend& kit,
    const std::function<void(std::uint64_t, const std::vector<StateField>&)>& checkpoint = {}) {
    ResetFrameGlobals();
    InstallKit(&kit);
    ShootGame game;
    std::vector<std::string> lines;
    game.afterFrame = [&] {
        std::string line;
        AppendStateLine(line, game);
        lines.push_back(line);
        if (checkpoint && FrameCount % kCheckpointEvery == 0) checkpoint(FrameCount, Fields(game));
    };
    game.Run();
    InstallKit(nullptr);
    return lines;
}

void ScriptTheSource(RecordingKit& kit) {
    kit.randomDefault = 1;
    // Z on the title, C in the prologue, then fire while weaving up and down.
    kit.padScript = [](std::uint32_t flips) {
        if (flips == kCalibration + 2) return kPadButton1;
        if (flips == kCalibration + 5) return kPadButton3;
        if (flips < kCalibration + 6) return 0;
        return kPadButton1 | ((flips / 90) % 2 ? kPadUp : kPadDown);
    };
    kit.closeAtFlip = kCalibration + kSourceIterations;
}

int Scene(const std::string& line) {
    return nlohmann::json::parse(line)["state"].get<int>();
}

class Takeover : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        RecordingKit real;
        ScriptTheSource(real);
        JournalRecorder recorder(real, JournalHeader{});
        source_ = new std::vector<std::string>(
            Lines(recorder, [&](std::uint64_t iteration, const std::vector<StateField>& fields) {
                recorder.AfterIteration(iteration, fields);
            }));
        recorder.Finish(FrameCount, RunSummary{}, 0);
        journal_ = new Journal(recorder.Recorded());
    }
    static void TearDownTestSuite() {
        delete source_;
        delete journal_;
    }
    static std::vector<std::string>* source_;
    static Journal* journal_;
};
std::vector<std::string>* Takeover::source_ = nullptr;
Journal* Takeover::journal_ = nullptr;

TEST_F(Takeover, UpToTheIterationTheReplaysRunThenTheNewInputAndTheRecordingPlaysBack) {
    const std::vector<std::string>& source = *source_;
    ASSERT_EQ(source.size(), kSourceIterations);
    std::uint64_t stageStart = 0;
    while (stageStart < source.size() && Scene(source[stageStart]) != kStateStage1) ++stageStart;
    ASSERT_LT(stageStart, source.size());
    std::uint64_t bossFight = stageStart;
    while (bossFight < source.size() &&
           nlohmann::json::parse(source[bossFight])["firstBoss"]["x"].get<double>() >= 1020)
        ++bossFight;
    ASSERT_LT(bossFight + 60, source.size()) << "the source never reached the boss";
    const std::uint64_t last = journal_->messages.Total() - 1;  // the one that closed the window
    ASSERT_EQ(last, kSourceIterations);

    const struct {
        const char* name;
        std::uint64_t at;
    } cases[] = {
        {"the first iteration", 0},
        {"the second", 1},
        {"the prologue's last", stageStart - 1},
        {"stage 1's first", stageStart},
        {"inside the boss fight", bossFight + 60},
        {"the last", last},
    };
    for (const auto& c : cases) {
        // The player now holds up, without firing, a hundred iterations past the source's end.
        RecordingKit live;
        live.msPerFlip = 16;
        live.randomDefault = 1;
        live.pad = kPadUp;
        live.closeAtFlip = kCalibration + kSourceIterations + 100;
        TakeoverKit takeover(live, *journal_, c.at);
        JournalRecorder recorder(takeover, JournalHeader{});
        // The source's checkpoints are checked up to the takeover, never after it.
        const std::vector<std::string> lines =
            Lines(recorder, [&](std::uint64_t iteration, const std::vector<StateField>& fields) {
                takeover.AfterIteration(iteration, fields);
            });
        recorder.Finish(FrameCount, RunSummary{}, 0);
        ASSERT_TRUE(takeover.Live()) << c.name;
        EXPECT_FALSE(takeover.Diverged()) << c.name;
        ASSERT_EQ(lines.size(), kSourceIterations + 100) << c.name;

        // Byte for byte up to the takeover (line i is the state after iteration i).
        for (std::uint64_t i = 0; i < c.at && i < source.size(); ++i)
            ASSERT_EQ(lines[i], source[i]) << c.name << ": line " << i;
        // From it on, the new input steers: the run parts from the source.
        bool parted = c.at >= source.size();
        for (std::uint64_t i = c.at; i < source.size() && !parted; ++i)
            parted = lines[i] != source[i];
        EXPECT_TRUE(parted) << c.name;

        // The new recording is a whole replay: the same lines to its end, no divergence.
        RecordingKit other;
        other.msPerFlip = 40;  // another clock and another pad: the replay answers
        other.randomDefault = 1;
        other.pad = kPadDown;
        JournalPlayer player(other, recorder.Recorded());
        const std::vector<std::string> again = Lines(player);
        player.Finish(FrameCount, RunSummary{});
        EXPECT_FALSE(player.Diverged()) << c.name << ": " << player.Diverged()->what;
        EXPECT_EQ(again, lines) << c.name;
    }
}

TEST(TakeoverClock, GoesOnFromTheReplaysLastReadingPlusTheLiveClocksTime) {
    Journal source;
    source.clock = {100, 4000};
    source.messages.runs = {{0, 3}};
    RecordingKit live;
    live.nowMs = 1000000;  // a clock far from the source's
    TakeoverKit takeover(live, source, 1);
    InstallKit(&takeover);
    EXPECT_EQ(ProcessMessage(), 0);  // iteration 0: the replay's
    EXPECT_EQ(GetTimeMs(), 100);
    EXPECT_EQ(GetTimeMs(), 4000);
    EXPECT_FALSE(takeover.Live());
    EXPECT_EQ(ProcessMessage(), 0);  // iteration 1: live
    EXPECT_TRUE(takeover.Live());
    EXPECT_EQ(GetTimeMs(), 4000);
    live.nowMs += 16;
    EXPECT_EQ(GetTimeMs(), 4016);
    live.nowMs += 5000;
    EXPECT_EQ(GetTimeMs(), 9016);
    InstallKit(nullptr);
}

// The checkpoint at 600 holds the state after iteration 599: a takeover at 600 is
// after it, as one at 1000 is.
TEST_F(Takeover, ACheckpointThatDiffersBeforeTheTakeoverIsADivergenceAndNeverGoesLive) {
    for (const std::uint64_t at : {1000u, 600u}) {
        Journal damaged = *journal_;
        damaged.checkpointFields = {"frame"};
        damaged.checkpoints = {{600, {12345}}};
        RecordingKit live;
        live.randomDefault = 1;
        TakeoverKit takeover(live, damaged, at);
        ResetFrameGlobals();
        InstallKit(&takeover);
        ShootGame game;
        game.afterFrame = [&] {
            if (FrameCount == 600) takeover.AfterIteration(FrameCount, {{"frame", "600"}});
        };
        game.Run();
        InstallKit(nullptr);
        ASSERT_TRUE(takeover.Diverged()) << at;
        EXPECT_EQ(takeover.Diverged()->iteration, 600u) << at;
        EXPECT_FALSE(takeover.Live()) << at;
        EXPECT_EQ(FrameCount, 600u) << at;
    }
}

}  // namespace
