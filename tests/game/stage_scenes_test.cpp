/*
 * Checks the three stage scenes: when the background scrolls, when the warning and the boss fight
 * begin, what is drawn in which order, and which state follows when the character or the boss is
 * destroyed. The fixture starts a game for each test. A test then enters a stage, may set
 * sceneFrames to jump to a phase, runs frames and reads the game's fields and the recorded draws.
 * Where sceneFrames is set, it is set after the state change and before the frame, since the scene
 * picks its phase by it. The scrolling tests call the scene methods directly instead of RunFrame.
 */
#include <cstdlib>
#include <string>

#include "game_fixture.h"

namespace {

const char* const kHeroFile = "media\\主人公.png";

class StageTest : public GameFixture {
  protected:
    // The base part is set up before StartGame uses it. The records are cleared last, so what was
    // drawn on the way into the game does not count in a test.
    void SetUp() override {
        GameFixture::SetUp();
        StartGame();
        kit().ClearRecords();
    }
    // Leaves sceneFrames to the caller, which sets it after this call when it needs a certain
    // phase.
    void EnterStage(int state) {
        game->ChangeState(state);
        kit().ClearRecords();
    }
    // Returns a reference into the list, so a test can move or destroy the boss by writing to it.
    // The list must hold an actor, which is so once a game has started.
    Actor& BossOf(BossController& boss) { return boss.bossActors.First(); }
};

// The rows stand on both sides of each change: 2399 still scrolls and 2400 shows the warning, 2700
// is the last frame before the boss fight and 2701 the first in it. The warning runs on into the
// fight, so warns and bossFight are both true at 2701.
struct TimelineCase {
    int f;  // sceneFrames at the start of the frame
    bool scrolls;
    bool warns;
    bool bossFight;
    int music;  // SoundTable index after the frame
};
// The title left its music playing, and the warning frames change nothing.
const TimelineCase kTimeline[] = {
    {0, true, false, false, kSoundStageMusic},    {2399, true, false, false, kSoundStageMusic},
    {2400, false, true, false, kSoundTitleMusic}, {2700, false, true, false, kSoundTitleMusic},
    {2701, false, true, true, kSoundBossMusic},
};

// Holds what differs between the two stages as pointers to fields of ShootGame, plus a function
// that picks the boss, so one test body serves both. The lambdas must capture nothing, or they
// would not turn into a plain function pointer.
struct StageCase {
    const char* name;
    int state;
    int ShootGame::*background;
    int ShootGame::*bossBackground;
    BossController& (*boss)(ShootGame&);
};
const StageCase kStages12[] = {
    {"stage 1", kStateStage1, &ShootGame::stage1Background, &ShootGame::stage1BossBackground,
     [](ShootGame& g) -> BossController& { return g.firstBoss; }},
    {"stage 2", kStateStage2, &ShootGame::stage2Background, &ShootGame::stage2BossBackground,
     [](ShootGame& g) -> BossController& { return g.secondBoss; }},
};

TEST_F(StageTest, TimelineOfStagesOneAndTwo) {
    for (const StageCase& s : kStages12) {
        for (const TimelineCase& c : kTimeline) {
            SCOPED_TRACE(testing::Message() << s.name << " frame " << c.f);
            StartGame();
            // A stray small enemy shows whether the army ran or was reset.
            game->zakoArmy.actors.Append(Actor{.x = 300, .y = 300, .life = 1, .kind = 1});
            EnterStage(s.state);
            game->sceneFrames = c.f;
            BossController& boss = s.boss(*game);
            // Noted before the frame, because the check below asks whether the boss moved and not
            // where it stands.
            const float parkedX = BossOf(boss).x;
            RunFrame();

            EXPECT_EQ(DrawsOfHandle(game.get()->*s.background).size(), c.scrolls ? 2u : 0u);
            const auto warning = DrawsOfHandle(game->warningImage);
            ASSERT_EQ(warning.size(), c.warns ? 1u : 0u);
            if (c.warns) {
                EXPECT_EQ(warning[0].x, 640);
                EXPECT_EQ(warning[0].y, 30);
                // The banner is drawn first and moved afterwards, 3 to the left: drawn at 640,
                // left at 637.
                EXPECT_EQ(game->warningX, 637);
                // A reset leaves one actor in the list and drops the stray one; an army that ran
                // has both.
                EXPECT_EQ(game->zakoArmy.actors.Size(), 1u) << "the army is reset";
            } else {
                EXPECT_EQ(game->zakoArmy.actors.Size(), 2u) << "the army ran";
            }
            EXPECT_EQ(DrawsOfHandle(game.get()->*s.bossBackground).size(), c.bossFight ? 1u : 0u);
            EXPECT_EQ(BossOf(boss).x != parkedX, c.bossFight) << "the boss entered";
            EXPECT_EQ(DrawsOfHandle(game->bossHeartImage).empty(), !c.bossFight);
            EXPECT_EQ(MusicIndex(), c.music);
            EXPECT_EQ(game->sceneFrames, c.f + 1);
            EXPECT_EQ(game->CurrentState(), s.state);
        }
    }
}

// The scene moves both copies by 1, draws them, and only then wraps. From -639 and 1 they are
// drawn at -640 and 0, and the first is then put at 640, right behind the other. The second row is
// the same with the copies swapped, and the third stops at -639, one short of the wrap.
TEST_F(StageTest, BackgroundCopiesWrapAtMinus640) {
    const struct {
        int x1, x2;  // before the frame
        int drawn1, drawn2;
        int after1, after2;
    } cases[] = {
        {-639, 1, -640, 0, 640, 0},
        {1, -639, 0, -640, 0, 640},
        {-638, 2, -639, 1, -639, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x1);
        game->scrollX1 = c.x1;
        game->scrollX2 = c.x2;
        kit().ClearRecords();
        game->Stage1Scene();
        const auto draws = DrawsOfHandle(game->stage1Background);
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].x, c.drawn1);
        EXPECT_EQ(draws[1].x, c.drawn2);
        EXPECT_FALSE(draws[0].transparent);
        EXPECT_EQ(game->scrollX1, c.after1);
        EXPECT_EQ(game->scrollX2, c.after2);
    }
}

TEST_F(StageTest, TheCopiesCoverTheScreenThroughTheScrollingPhase) {
    for (int f = 0; f < 2400; ++f) {
        kit().ClearRecords();
        game->Stage1Scene();
        const auto draws = DrawsOfHandle(game->stage1Background);
        ASSERT_EQ(draws.size(), 2u);
        // A smaller gap would make the copies overlap and a larger one would leave a strip
        // uncovered. The gap survives a wrap, as one copy goes to 640 while the other is at 0.
        ASSERT_EQ(std::abs(draws[0].x - draws[1].x), 640) << "frame " << f;
        // The left copy starts at -640 to 0, so the pair spans the screen.
        ASSERT_LE(std::min(draws[0].x, draws[1].x), 0);
        ASSERT_GE(std::min(draws[0].x, draws[1].x), -640);
    }
    // Stage 2 scrolls on from where stage 1 left the copies.
    const int x1 = game->scrollX1;
    game->ChangeState(kStateStage2);
    // Puts stage 2 in its scrolling phase, which ends at frame 2400.
    game->sceneFrames = 0;
    game->Stage2Scene();
    // Holds as long as this step does not reach -640, where the copy would jump to 640. A copy
    // that starts at 0 is at 160 after 2400 steps, so it goes to 159 here.
    EXPECT_EQ(game->scrollX1, x1 - 1);
}

TEST_F(StageTest, HudBeforeTheCharacterInStageOneAfterItInStageTwoAndThree) {
    const struct {
        int state;
        bool hudFirst;
    } cases[] = {{kStateStage1, true}, {kStateStage2, false}, {kStateStage3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EnterStage(c.state);
        RunFrame();
        // Both are places in the list of draws, so the smaller one was drawn first and lies
        // underneath.
        const int hud = FirstDrawFrom("media\\スコア.png");
        const int hero = FirstDrawFrom(kHeroFile);
        ASSERT_GE(hud, 0);
        ASSERT_GE(hero, 0);
        EXPECT_EQ(hud < hero, c.hudFirst);
    }
}

TEST_F(StageTest, FirstBossStaysParkedThroughTheSecondFight) {
    EnterStage(kStateStage2);
    game->sceneFrames = 2701;
    // Takes the boss off its parking place and gives it a bullet. The checks then show that the
    // second fight puts it back at 1020 and empties its bullets, not merely that nothing touched
    // it.
    BossOf(game->firstBoss).x = 100;
    game->firstBoss.bullets.Append(Actor{.life = 1, .kind = 3});
    RunFrame();
    EXPECT_EQ(BossOf(game->firstBoss).x, 1020);
    EXPECT_TRUE(game->firstBoss.bullets.Empty());
}

struct EndCase {
    const char* name;
    int state;
    bool heroDestroyed;
    bool bossDestroyed;
    bool holdC;
    int next;
};
// When both are destroyed, the boss decides in stage 1 and the character in stages 2 and 3. C
// counts in stage 3 only if neither is destroyed.
const EndCase kEndCases[] = {
    {"stage 1 boss", kStateStage1, false, true, false, kStateStageClear},
    {"stage 1 character", kStateStage1, true, false, false, kStateGameOver},
    {"stage 1 both", kStateStage1, true, true, false, kStateStageClear},
    {"stage 2 boss", kStateStage2, false, true, false, kStateStage3},
    {"stage 2 character", kStateStage2, true, false, false, kStateGameOver},
    {"stage 2 both", kStateStage2, true, true, false, kStateGameOver},
    {"stage 3 boss", kStateStage3, false, true, false, kStateGameClear},
    {"stage 3 character", kStateStage3, true, false, false, kStateGameOver},
    {"stage 3 both", kStateStage3, true, true, false, kStateGameOver},
    {"stage 3 C", kStateStage3, false, false, true, kStateTitle},
    {"stage 3 C and boss", kStateStage3, false, true, true, kStateGameClear},
    {"stage 3 C and character", kStateStage3, true, false, true, kStateGameOver},
    {"stage 3 nothing", kStateStage3, false, false, false, kStateStage3},
};

TEST_F(StageTest, EndTestsInTheirOrder) {
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(c.name);
        StartGame();
        if (c.state != kStateStage1) game->ChangeState(kStateStage2);
        // Gives the later stages the index and hearts the game has on arriving there: 20 hearts
        // after the first boss, 30 after the second.
        if (c.state == kStateStage3) {
            game->stageIndex = 2;
            game->bossHearts = 30;
        } else if (c.state == kStateStage2) {
            game->stageIndex = 1;
            game->bossHearts = 20;
        }
        EnterStage(c.state);
        // Frame 100 is in the scrolling phase of stages 1 and 2 and the banner phase of stage 3,
        // so the end tests are shown to run outside a fight too.
        game->sceneFrames = 100;
        BossController* const bosses[] = {&game->firstBoss, &game->secondBoss, &game->lastBoss};
        BossController* boss = bosses[c.state == kStateStage1   ? 0
                                      : c.state == kStateStage2 ? 1
                                                                : 2];
        BossOf(*boss).x = 700;  // away from the character, in no boss fight
        BossOf(*boss).y = 50;
        Hero().x = 20;
        Hero().y = 30;
        if (c.heroDestroyed) Hero().life = 0;
        if (c.bossDestroyed) BossOf(*boss).life = 0;
        kit().pad = c.holdC ? kPadButton3 : 0;
        const int stageIndex = game->stageIndex;
        const int hearts = game->bossHearts;
        RunFrame();

        EXPECT_EQ(game->CurrentState(), c.next);
        std::vector<std::tuple<int, float, float>> spawned;
        // The list is read in the order of spawning, and timer holds the kind: 1 for the
        // character's explosion, 2 for a boss's.
        for (const Actor& e : game->explosions.explosionList)
            spawned.emplace_back(e.timer, e.x, e.y);
        std::vector<std::tuple<int, float, float>> expected;
        const bool bossFirst = c.state == kStateStage2 || c.state == kStateStage3;
        const std::tuple<int, float, float> heroBoom{1, 20, 30};
        // The last boss explodes at the fixed point 240, 200, wherever it stands; the other two
        // explode at their own place.
        const std::tuple<int, float, float> bossBoom =
            c.state == kStateStage3 ? std::tuple<int, float, float>{2, 240, 200}
                                    : std::tuple<int, float, float>{2, 700, 50};
        // The vectors are compared in order, so the order of the two explosions matters. Where
        // both are destroyed, the one that explodes second also decides the next state.
        if (bossFirst && c.bossDestroyed) expected.push_back(bossBoom);
        if (c.heroDestroyed) expected.push_back(heroBoom);
        if (!bossFirst && c.bossDestroyed) expected.push_back(bossBoom);
        EXPECT_EQ(spawned, expected);

        // Beating the first or second boss prepares the next stage even when the character dies in
        // the same frame and the game is over, as in "stage 2 both". The last boss has no stage
        // after it, so the values stay.
        if (c.bossDestroyed && c.state != kStateStage3) {
            EXPECT_EQ(game->stageIndex, stageIndex + 1);
            EXPECT_EQ(game->bossHearts, c.state == kStateStage1 ? 20 : 30);
            EXPECT_EQ(game->sceneFrames, 0);
            EXPECT_EQ(game->warningX, 640);
        } else {
            EXPECT_EQ(game->stageIndex, stageIndex);
            EXPECT_EQ(game->bossHearts, hearts);
        }
    }
}

TEST_F(StageTest, StageThreeBannerThenTheLastBoss) {
    EnterStage(kStateStage3);
    game->bossHearts = 30;
    game->warningX = 640;
    game->sceneFrames = 0;
    std::vector<int> bannerXs;
    for (int f = 0; f < 300; ++f) {
        kit().ClearRecords();
        RunFrame();
        const auto banner = DrawsOfHandle(game->warningImage);
        ASSERT_EQ(banner.size(), 1u);
        bannerXs.push_back(banner[0].x);
        // One picture stands for 5 hearts, so 30 hearts give 6. Unlike in stages 1 and 2, they
        // show before the fight begins.
        EXPECT_EQ(DrawsOfHandle(game->bossHeartImage).size(), 6u);
        EXPECT_TRUE(DrawsOfHandle(game->lastBossBackground).empty());
        // The boss hearts, then the display, after everything else.
        const int label = FirstDrawFrom("media\\スコア.png");
        EXPECT_GT(label, FirstDrawFrom(kHeroFile));
        EXPECT_EQ(kit().draws[label - 1].image, game->bossHeartImage);
    }
    EXPECT_EQ(bannerXs.front(), 640);
    // The banner moves 3 a frame after it is drawn: the 300th draw is at 640 - 299 * 3 = -257, and
    // the field is then -260.
    EXPECT_EQ(bannerXs.back(), -257);
    EXPECT_EQ(game->warningX, -260);
    EXPECT_EQ(game->sceneFrames, 300);

    kit().ClearRecords();
    RunFrame();
    EXPECT_TRUE(DrawsOfHandle(game->warningImage).empty());
    EXPECT_EQ(DrawsOfHandle(game->lastBossBackground).size(), 1u);
    EXPECT_EQ(BossOf(game->lastBoss).x, 140);
    // The count stops at 300 once the banner is over, so the scene stays in the fight.
    EXPECT_EQ(game->sceneFrames, 300);
}

TEST_F(StageTest, StageThreeKeepsTheMusicItFound) {
    PlayMusic(kSoundBossMusic);
    EnterStage(kStateStage3);
    // Goes past frame 300, so the change from the banner to the last boss is covered as well.
    for (int f = 0; f < 310; ++f) RunFrame();
    EXPECT_EQ(MusicIndex(), kSoundBossMusic);
    EXPECT_EQ(kit().Calls("StopSoundHandle"), 0);
}

TEST_F(StageTest, AShotSmallEnemyScoresAndExplodesInTheSameFrame) {
    EnterStage(kStateStage1);
    // A small enemy right in front of a fresh fire shot.
    game->zakoArmy.actors.Append(Actor{.x = 40,
                                       .y = 200,
                                       .life = 1,
                                       .width = 32,
                                       .height = 32,
                                       .hitWidth = 24,
                                       .hitHeight = 24,
                                       .kind = 1});
    // One frame has to fire the shot, find the hit, add the score and spawn the explosion before
    // the explosions are drawn. If they were drawn before the hit was handled, the life checked
    // below would not have gone down yet.
    kit().pad = kPadButton1;
    RunFrame();
    EXPECT_EQ(game->scoreTens, 1);
    ASSERT_EQ(game->explosions.explosionList.Size(), 1u);
    EXPECT_EQ(game->explosions.explosionList.First().life, 15) << "drawn once already";
}

}  // namespace
