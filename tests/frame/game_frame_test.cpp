/*
 * Drives the state machine of GameFrame in two ways. Some tests call ChangeState and the scene
 * methods directly and set the recording kit's clock by hand. Others call Run and let the kit end
 * it, through escape, a failed start, a failed load or a window that closes at a chosen flip.
 * Before its main loop Run starts the kit, loads the assets and spends 29 flips on calibration, so
 * a close set for flip 29 + n leaves n frames.
 */
#include "frame/game_frame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "frame/frame_clock.h"
#include "support/recording_kit.h"

namespace {

// Counts the calls the frame makes into the derived class.
class ProbeFrame : public GameFrame {
  public:
    int resets = 0;
    int loads = 0;
    int stage1Frames = 0;
    int throwOnLoad = 0;  // 0: load succeeds
    void Load() override {
        ++loads;
        // Load reports failure by throwing an int, which Run catches and keeps for
        // LoadFailureCode.
        if (throwOnLoad != 0) throw throwOnLoad;
    }
    void Reset() override { ++resets; }
    void Stage1Scene() override { ++stage1Frames; }
    int StateStartMs() const { return stateStartMs; }
    void ForceState(int s) { state = s; }
};

class GameFrameTest : public ::testing::Test {
  protected:
    // Declared before the frame, so the recording kit exists before the frame is built and
    // outlives it.
    RecordingKitScope scope;
    RecordingKit& kit = scope.kit;
    ProbeFrame frame;
};

// Changing to the current state does nothing at all: the clock reads 900 at the second call, but
// the start time stays 100. Otherwise a repeated request would restart the state's timer and reset
// the stage.
TEST_F(GameFrameTest, ChangeStateToTheSameStateKeepsTheStartTimeAndDoesNotReset) {
    kit.nowMs = 100;
    frame.ChangeState(kStateStage1);
    EXPECT_EQ(frame.resets, 1);
    EXPECT_EQ(frame.StateStartMs(), 100);

    kit.nowMs = 900;
    frame.ChangeState(kStateStage1);
    EXPECT_EQ(frame.resets, 1);
    EXPECT_EQ(frame.StateStartMs(), 100);
}

TEST_F(GameFrameTest, EnteringStageOneFromAnyStateResetsOnce) {
    for (int from : {kStateTitle, kStateGameOver, kStateGameClear, kStateStage2, kStateStageClear,
                     kStatePrologue, kStateStage3}) {
        // Leaves stage 1 again after the previous round; without this the next change would be to
        // the same state and would not reset.
        frame.ChangeState(from);
        int before = frame.resets;
        frame.ChangeState(kStateStage1);
        EXPECT_EQ(frame.resets, before + 1) << "from state " << from;
        EXPECT_EQ(frame.CurrentState(), kStateStage1);
    }
}

TEST_F(GameFrameTest, ResetSeesTheNewStateAndStartTime) {
    // Records what an override of Reset can see: ChangeState must store the new state and its
    // start time before it calls Reset.
    struct Watcher : GameFrame {
        int stateInReset = -1;
        int startMsInReset = -1;
        void Reset() override {
            stateInReset = state;
            startMsInReset = stateStartMs;
        }
    } watcher;
    kit.nowMs = 4321;
    watcher.ChangeState(kStateStage1);
    EXPECT_EQ(watcher.stateInReset, kStateStage1);
    EXPECT_EQ(watcher.startMsInReset, 4321);
}

TEST_F(GameFrameTest, EscapeHeldOnTheFirstIterationDrawsNothingButFinalizes) {
    kit.escape = true;
    EXPECT_EQ(frame.Run(), 0);
    EXPECT_EQ(frame.Outcome(), RunOutcome::kFinished);
    EXPECT_EQ(kit.Calls("ClearScreen"), 0);
    EXPECT_EQ(FrameCount, 0u);
    EXPECT_TRUE(kit.finalized);
}

TEST_F(GameFrameTest, StartUpCallsComeInOrder) {
    // The close takes effect once the start-up is through, so the 29 calibration flips still
    // happen and the main loop adds none. The title state is already set although no scene has
    // run.
    kit.closeAtFlip = 0;
    frame.Run();
    std::vector<std::string> expected = {"ChangeWindowMode", "InitializeKit", "SetDrawTarget"};
    ASSERT_GE(kit.log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(kit.log.begin(), kit.log.begin() + 3), expected);
    EXPECT_EQ(kit.Calls("FlipScreen"), 29);  // calibration only
    EXPECT_EQ(kit.Calls("CreateFontToHandle"), 2);
    EXPECT_EQ(frame.loads, 1);
    EXPECT_EQ(frame.CurrentState(), kStateTitle);
}

TEST_F(GameFrameTest, KitThatCannotStartEndsRunSilently) {
    kit.failInitialize = true;
    EXPECT_EQ(frame.Run(), -1);
    EXPECT_EQ(frame.Outcome(), RunOutcome::kKitFailed);
    // The failed InitializeKit is the last kit call, so there is no message box and no clean-up
    // after it.
    EXPECT_EQ(kit.log.back(), "InitializeKit");
    EXPECT_EQ(frame.loads, 0);
}

TEST_F(GameFrameTest, AssetFailureShowsTheMessageOnceAndOpensNoScene) {
    for (int code : {-1, -2, -3, -4, -5}) {
        // A new kit for each code, so that exactly one message is counted per failure.
        RecordingKitScope inner;
        ProbeFrame failing;
        failing.throwOnLoad = code;
        failing.Run();
        EXPECT_EQ(failing.Outcome(), RunOutcome::kAssetFailed);
        EXPECT_EQ(failing.LoadFailureCode(), code);
        ASSERT_EQ(inner.kit.messages.size(), 1u);
        EXPECT_EQ(inner.kit.messages[0], "メッセージ|ファイル読み込みエラー");
        EXPECT_EQ(inner.kit.Calls("ClearScreen"), 0);
        EXPECT_FALSE(inner.kit.finalized);
        EXPECT_EQ(failing.CurrentState(), kStateNone);
    }
}

TEST_F(GameFrameTest, ClosingTheWindowEndsATimedSceneAtTheNextIteration) {
    // Title, Z held from the first frame: prologue (a 5 s scene); close after 10 frames.
    kit.pad = kPadButton1;
    kit.closeAtFlip = 29 + 10;
    frame.Run();
    EXPECT_EQ(FrameCount, 10u);
    EXPECT_EQ(frame.CurrentState(), kStatePrologue);
    EXPECT_TRUE(kit.finalized);
}

TEST_F(GameFrameTest, StateOutsideTheTableClearsAndFlipsWithNothingDrawn) {
    // The title sends the frame to state 0, which has no scene.
    RecordingKitScope other;
    struct Lost : GameFrame {
        // Called once, in the first frame; from then on the state is 0 and the loop keeps clearing
        // and flipping without a scene.
        void TitleScene() override { ChangeState(0); }
    } lost;
    other.kit.closeAtFlip = 29 + 5;
    lost.Run();
    EXPECT_EQ(FrameCount, 5u);
    EXPECT_EQ(other.kit.Calls("ClearScreen"), 5);
    EXPECT_TRUE(other.kit.draws.empty());
    EXPECT_TRUE(other.kit.texts.empty());
}

// The timed default scenes change state on the first frame strictly past 5000 ms.
TEST_F(GameFrameTest, TimedScenesWaitStrictlyMoreThanFiveSeconds) {
    // The scene is a member pointer, so it can be called without Run and the clock can be put on
    // either side of the limit: 6000 - 1000 is exactly 5000 and stays, 6001 - 1000 is 5001 and
    // leaves.
    struct Row {
        int state;
        void (GameFrame::*scene)();
        int next;
    };
    for (Row row : {Row{kStateGameOver, &GameFrame::GameOverScene, kStateTitle},
                    Row{kStateGameClear, &GameFrame::GameClearScene, kStateTitle},
                    Row{kStateStageClear, &GameFrame::StageClearScene, kStateStage2},
                    Row{kStatePrologue, &GameFrame::PrologueScene, kStateStage1}}) {
        ProbeFrame f;
        kit.nowMs = 1000;
        f.ChangeState(row.state);
        kit.nowMs = 6000;  // exactly 5000 later
        (f.*row.scene)();
        EXPECT_EQ(f.CurrentState(), row.state) << "state " << row.state;
        kit.nowMs = 6001;
        (f.*row.scene)();
        EXPECT_EQ(f.CurrentState(), row.next) << "state " << row.state;
    }
}

TEST_F(GameFrameTest, TimedSceneSurvivesAClockWrap) {
    kit.nowMs = 2147483000;
    frame.ChangeState(kStateGameOver);
    // The clock now reads -2147481296, yet the elapsed time taken modulo 2^32 is still 3000. A
    // plain comparison of the signed readings would go wrong here.
    kit.nowMs = static_cast<int>(2147483000u + 3000u);  // wraps negative
    frame.GameOverScene();
    EXPECT_EQ(frame.CurrentState(), kStateGameOver);
    kit.nowMs = static_cast<int>(2147483000u + 5001u);
    frame.GameOverScene();
    EXPECT_EQ(frame.CurrentState(), kStateTitle);
}

TEST_F(GameFrameTest, DefaultPrologueCentresGameClearInCyan) {
    // An odd total width shows that the half is truncated before it is subtracted: 320 - 229 is
    // 91, while 320 - 229.5 would be cut to 90.
    kit.textWidthPerByte = 51;  // 9 bytes: 459, half truncated: 229
    frame.PrologueScene();
    ASSERT_EQ(kit.texts.size(), 1u);
    EXPECT_EQ(kit.texts[0].text, "GAMECLEAR");
    EXPECT_EQ(kit.texts[0].x, 320 - 229);
    EXPECT_EQ(kit.texts[0].y, 160);
    EXPECT_EQ(kit.texts[0].colour, kit.MakeColor(0, 255, 255));
}

TEST_F(GameFrameTest, DefaultTitleLeavesOnZOnly) {
    frame.ChangeState(kStateTitle);
    for (int bits : {0, kPadButton2, kPadButton3, kPadUp | kPadLeft}) {
        kit.pad = bits;
        frame.TitleScene();
        EXPECT_EQ(frame.CurrentState(), kStateTitle) << bits;
    }
    // Button 1 is tested as a bit, so another key held with it doesn't block the change.
    kit.pad = kPadButton1 | kPadRight;
    frame.TitleScene();
    EXPECT_EQ(frame.CurrentState(), kStatePrologue);
}

TEST_F(GameFrameTest, StageClearCaptionIsLoadedOnceAndMayBeMissing) {
    frame.ChangeState(kStateStageClear);
    for (int i = 0; i < 3; ++i) frame.StageClearScene();
    EXPECT_EQ(kit.Calls("LoadImageFile"), 1);
    EXPECT_EQ(kit.DrawsOf("media\\STAGECLEAR.png").size(), 3u);

    RecordingKitScope other;
    other.kit.failingPaths.insert("media\\STAGECLEAR.png");
    ProbeFrame f;
    f.ChangeState(kStateStageClear);
    f.StageClearScene();
    f.StageClearScene();
    // The failed load is remembered too: the second frame doesn't try the file again. The scene
    // goes on without its caption and still ends by the clock.
    EXPECT_EQ(other.kit.Calls("LoadImageFile"), 1);
    EXPECT_TRUE(other.kit.draws.empty());
    other.kit.nowMs = 5001;
    f.StageClearScene();
    EXPECT_EQ(f.CurrentState(), kStateStage2);
}

// FrameCount goes up between the two observers, so the same frame is seen as 0 by beforeFlip and
// as 1 by afterFrame. The calibration flips reach neither of them.
TEST_F(GameFrameTest, ObserversRunAroundEveryFlipOfTheMainLoop) {
    std::vector<std::uint32_t> before, after;
    frame.beforeFlip = [&] { before.push_back(FrameCount); };
    frame.afterFrame = [&] { after.push_back(FrameCount); };
    kit.closeAtFlip = 29 + 3;
    frame.Run();
    EXPECT_EQ(before, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(after, (std::vector<std::uint32_t>{1, 2, 3}));
}

}  // namespace
