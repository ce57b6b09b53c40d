/*
 * Drives the game through its title, prologue, result scenes and first stage one frame at a time,
 * and checks the state, the counters, the music and the recorded draws. A test puts the game in a
 * state with ChangeState, sets the pad and the clock in kit(), and calls RunFrame. The records
 * build up over frames, so a draw count or draw index belongs to one frame where ClearRecords
 * comes just before RunFrame. The last test lets Run do its own loop instead, with a scripted pad.
 */
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

class SceneFlowTest : public GameFixture {};

// The fields are first filled with values a new game does not have, so the checks fail if the
// title frame leaves one as it was. The pass with Z held shows that the frame which leaves the
// title still does the reset and draws both pictures.
TEST_F(SceneFlowTest, TitleSetsTheNewGameOnEveryFrameAndLeavesOnZ) {
    game->ChangeState(kStateTitle);
    for (int pad : {0, kPadButton1}) {
        SCOPED_TRACE(pad);
        game->scoreThousands = game->scoreHundreds = game->scoreTens = 7;
        game->sceneFrames = game->playerHit = game->playerHitTimer = 9;
        game->stageIndex = 2;
        game->lives = 1;
        game->bossHearts = 3;
        game->warningX = -50;
        kit().pad = pad;
        kit().ClearRecords();
        RunFrame();
        EXPECT_EQ(game->CurrentState(), pad ? kStatePrologue : kStateTitle);
        EXPECT_EQ(game->scoreThousands + game->scoreHundreds + game->scoreTens, 0);
        EXPECT_EQ(game->sceneFrames, 0);
        EXPECT_EQ(game->playerHit, 0);
        EXPECT_EQ(game->playerHitTimer, 0);
        EXPECT_EQ(game->stageIndex, 0);
        EXPECT_EQ(game->lives, 5);
        EXPECT_EQ(game->bossHearts, 15);
        EXPECT_EQ(game->warningX, 640);
        EXPECT_EQ(MusicIndex(), kSoundTitleMusic);
        ASSERT_EQ(kit().draws.size(), 2u);
        EXPECT_EQ(kit().draws[0].image, game->titleImage);
        EXPECT_EQ(kit().draws[0].y, 40);
        EXPECT_EQ(kit().draws[1].image, game->pushImage);
        EXPECT_EQ(kit().draws[1].x, 140);
        EXPECT_EQ(kit().draws[1].y, 330);
        game->ChangeState(kStateTitle);
    }
}

TEST_F(SceneFlowTest, TitleMusicStartsOnceAndPlaysThroughThePrologue) {
    game->ChangeState(kStateTitle);
    for (int f = 0; f < 5; ++f) RunFrame();
    kit().pad = kPadButton1;
    RunFrame();
    kit().pad = 0;
    for (int f = 0; f < 5; ++f) RunFrame();
    EXPECT_EQ(game->CurrentState(), kStatePrologue);
    int starts = 0;
    // The comparison adds 1 for a looped start and 0 otherwise. The test does not clear the
    // records, so a restart in a later title frame or in the prologue would bring the sum above 1.
    for (const auto& s : kit().sounds) starts += s.type == kPlayLoop;
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(MusicIndex(), kSoundTitleMusic);
}

TEST_F(SceneFlowTest, ProloguePromptShowsOnFrames91To181OfEachCycle) {
    game->ChangeState(kStateTitle);
    // One title frame sets sceneFrames to 0, so the prologue's cycle starts at its beginning.
    RunFrame();
    game->ChangeState(kStatePrologue);
    for (int n = 1; n <= 400; ++n) {
        kit().ClearRecords();
        RunFrame();
        // Turns n into a place from 1 to 181 in the cycle: 90 stays hidden, 91 and 181 are shown,
        // and 182 becomes 1 and is hidden again. The 400 frames cover two whole cycles and 38
        // frames of a third.
        const bool shown = (n - 1) % 181 + 1 > 90;
        const auto prompt = DrawsOfHandle(game->startKeyImage);
        ASSERT_EQ(prompt.size(), shown ? 1u : 0u) << "prologue frame " << n;
        if (shown) {
            EXPECT_EQ(prompt[0].x, 180);
            EXPECT_EQ(prompt[0].y, 340);
        }
        // The picture is opaque, so it has to be drawn first; drawn later it would cover the
        // prompt.
        ASSERT_EQ(kit().draws[0].image, game->prologueImage);
        EXPECT_FALSE(kit().draws[0].transparent);
    }
    EXPECT_EQ(game->CurrentState(), kStatePrologue);
}

TEST_F(SceneFlowTest, CHeldOnTheFirstPrologueFrameStartsStageOneBeforeAnyPrompt) {
    game->ChangeState(kStateTitle);
    RunFrame();
    game->ChangeState(kStatePrologue);
    kit().pad = kPadButton3;
    kit().ClearRecords();
    RunFrame();
    EXPECT_EQ(game->CurrentState(), kStateStage1);
    // The stage picks its phases by this count, so frames left over from the prologue would shift
    // its timeline.
    EXPECT_EQ(game->sceneFrames, 0);
    EXPECT_TRUE(DrawsOfHandle(game->startKeyImage).empty());
}

// Whatever the last game left, the next one starts the same.
TEST_F(SceneFlowTest, ANewGameAlwaysStartsFresh) {
    const struct {
        const char* name;
        int endState;
    } cases[] = {{"after game over", kStateGameOver},
                 {"after game clear", kStateGameClear},
                 {"after C in stage 3", kStateStage3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame();
        game->scoreThousands = 3;
        game->scoreTens = 8;
        game->lives = 1;
        game->bossHearts = 2;
        game->stageIndex = 2;
        game->playerHit = 1;
        game->playerHitTimer = 44;
        game->sceneFrames = 301;
        Hero().x = 400;
        game->explosions.Spawn(1, 10, 10);
        game->explosions.Spawn(2, 10, 10);
        game->ChangeState(c.endState);
        // Stage 3 goes back to the title on C, the two result scenes once more than 5000 ms have
        // passed, hence the step of 5001.
        kit().pad = c.endState == kStateStage3 ? kPadButton3 : 0;
        kit().nowMs += 5001;
        RunFrame();
        ASSERT_EQ(game->CurrentState(), kStateTitle);
        kit().pad = kPadButton1;
        // Z takes the title to the prologue and C takes the prologue to stage 1, one frame for
        // each change. No stage frame has run when the values are checked, so sceneFrames must
        // still be 0.
        RunFrame();
        ASSERT_EQ(game->CurrentState(), kStatePrologue);
        kit().pad = kPadButton3;
        RunFrame();
        ASSERT_EQ(game->CurrentState(), kStateStage1);
        EXPECT_EQ(game->lives, 5);
        EXPECT_EQ(game->bossHearts, 15);
        EXPECT_EQ(game->scoreThousands + game->scoreHundreds + game->scoreTens, 0);
        EXPECT_EQ(game->stageIndex, 0);
        EXPECT_EQ(game->playerHit, 0);
        EXPECT_EQ(game->sceneFrames, 0);
        EXPECT_TRUE(game->explosions.explosionList.Empty());
        EXPECT_EQ(Hero().x, 0);
        EXPECT_EQ(Hero().life, 5);
        kit().pad = 0;
    }
}

// A scene that ends by the clock. drawsHud is judged by the score label, movesPlayer by whether
// the character leaves x = 0 while right is held.
struct TimedCase {
    const char* name;
    int state;
    int next;
    int music;  // SoundTable index, -1: the scene keeps what plays
    bool drawsHud;
    bool movesPlayer;
};
const TimedCase kTimedScenes[] = {
    {"stage clear", kStateStageClear, kStateStage2, -1, true, true},
    {"game over", kStateGameOver, kStateTitle, kSoundGameOverMusic, false, false},
    {"game clear", kStateGameClear, kStateTitle, kSoundGameClearMusic, true, true},
};

TEST_F(SceneFlowTest, TimedScenesLastMoreThan5000Ms) {
    for (const TimedCase& c : kTimedScenes) {
        SCOPED_TRACE(c.name);
        StartGame();
        // Gives the scene some music to find, so a row with music -1 passes only if the scene
        // leaves it playing.
        PlayMusic(kSoundBossMusic);
        game->explosions.Spawn(2, 0, 0);
        // Set before ChangeState, because the scene's time runs from that call: at 6000 the
        // elapsed time is 6000 - 1000 = 5000 and the scene stays, at 6001 it is 5001 and the scene
        // ends.
        kit().nowMs = 1000;
        game->ChangeState(c.state);
        kit().pad = kPadButton1 | kPadRight;  // held Z does not shorten anything
        kit().nowMs = 6000;
        kit().ClearRecords();
        RunFrame();
        EXPECT_EQ(game->CurrentState(), c.state) << "exactly 5000 ms: the scene stays";
        EXPECT_EQ(MusicIndex(), c.music == -1 ? kSoundBossMusic : c.music);
        EXPECT_EQ(game->explosions.explosionList.First().life, 83) << "explosions go on";
        EXPECT_EQ(DrawsOfHandle(game->scoreLabelImage).size(), c.drawsHud ? 1u : 0u);
        EXPECT_EQ(Hero().x > 0, c.movesPlayer);
        kit().nowMs = 6001;
        kit().ClearRecords();
        RunFrame();
        EXPECT_EQ(game->CurrentState(), c.next);
        // The frame that changes the state is still drawn to its end.
        EXPECT_EQ(DrawsOfHandle(game->scoreLabelImage).size(), c.drawsHud ? 1u : 0u);
        kit().pad = 0;
    }
}

TEST_F(SceneFlowTest, ResultScenesDrawTheirPictures) {
    const struct {
        int state;
        std::vector<int ShootGame::*> images;  // in drawing order, before anything else
        int y;                                 // of the caption
    } cases[] = {
        {kStateStageClear, {&ShootGame::stage1BossBackground}, 0},
        {kStateGameOver, {&ShootGame::gameOverImage}, 140},
        {kStateGameClear, {&ShootGame::lastBossBackground, &ShootGame::gameClearImage}, 140},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        StartGame();
        game->ChangeState(c.state);
        kit().ClearRecords();
        RunFrame();
        ASSERT_GE(kit().draws.size(), c.images.size());
        for (std::size_t i = 0; i < c.images.size(); ++i) {
            EXPECT_EQ(kit().draws[i].image, game.get()->*c.images[i]);
        }
        // Checks the last picture listed. For game clear that is index 2 - 1 = 1, the caption; for
        // stage clear it is the background at 0, as its caption has the next test to itself.
        EXPECT_EQ(kit().draws[c.images.size() - 1].y, c.y);
    }
}

TEST_F(SceneFlowTest, StageClearShowsTheCaptionBetweenExplosionsAndDisplay) {
    StartGame();
    game->explosions.Spawn(2, 0, 0);
    game->ChangeState(kStateStageClear);
    kit().ClearRecords();
    RunFrame();
    const int explosion = FirstDrawFrom("media\\bossbaku.bmp");
    const int caption = FirstDrawFrom("media\\STAGECLEAR.png");
    const int label = FirstDrawFrom("media\\スコア.png");
    // Stops the test if the caption was not drawn, since the index is used on draws below. A lower
    // index means drawn earlier, so further underneath.
    ASSERT_GE(caption, 0);
    EXPECT_LT(explosion, caption);
    EXPECT_LT(caption, label);
    EXPECT_EQ(kit().draws[caption].y, 140);
}

TEST(SceneFlowRun, FromTitleToStageOne) {
    // A whole start-up through the real main loop: 29 calibration flips, then
    // Z on the title and C in the prologue.
    RecordingKitScope fresh;
    fresh.kit.randomDefault = 1;
    fresh.kit.padScript = [](std::uint32_t flips) {
        if (flips == 31) return kPadButton1;
        if (flips == 34) return kPadButton3;
        return 0;
    };
    fresh.kit.closeAtFlip = 40;
    ShootGame run;
    int lastState = 0;
    // Run returns only at the end, so the state is noted after each frame and the last one is
    // kept.
    run.afterFrame = [&] { lastState = run.CurrentState(); };
    run.Run();
    EXPECT_EQ(run.Outcome(), RunOutcome::kFinished);
    EXPECT_EQ(lastState, kStateStage1);
    // The frame that reads C after 34 flips makes flip 35 and leaves the count at 0. The stage
    // frames are then flips 36 to 40, which makes five.
    EXPECT_EQ(run.sceneFrames, 40 - 35);
    EXPECT_EQ(run.lives, 5);
}

}  // namespace
