/*
 * Runs a Player through Load, Reset and Update and checks what ends up in its image sets, its
 * lists and the records of a recording kit. A test sets kit.pad and the character's fields, runs
 * one or more updates, then reads positions, shots and recorded draws. The fixture loads before it
 * resets, and the character is fetched only after that. SpeedTable lies outside the fixture, so
 * tests whose numbers depend on a speed write that entry first.
 */
#include "actors/player.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actors/mover.h"
#include "frame/frame_clock.h"
#include "kit/kit.h"
#include "support/recording_kit.h"

namespace {

const std::string kHeroPath = "media\\主人公.png";
const std::string kFirePath = "media\\炎.png";
const std::string kIcePath = "media\\氷.png";
const std::string kThunderPath = "media\\雷.png";

class PlayerTest : public ::testing::Test {
  protected:
    // Clears the records last, so that a test's draws and call counts start with its own first
    // Update and not with the loading.
    void LoadAndReset() {
        player.Load();
        player.Reset();
        kit.ClearRecords();
    }
    // Hands out a reference into heroList, so writing through it changes the very character that
    // the next Update moves and draws.
    Actor& Hero() { return player.heroList.First(); }
    std::vector<const Actor*> ShotsMovedBy(const BaseMover& mover) const {
        std::vector<const Actor*> out;
        for (const Actor& a : player.shotList) {
            if (a.mover == &mover) out.push_back(&a);
        }
        return out;
    }

    // Members are built in this order and destroyed in reverse: scope must come before kit, which
    // refers into it, and before player, so that the recording kit outlives the player.
    RecordingKitScope scope;
    RecordingKit& kit = scope.kit;
    Player player;
};

// The ASSERTs on sizes guard the indexing that follows them; with EXPECT, a missing set would be
// read out of bounds instead of being reported.
TEST_F(PlayerTest, LoadFillsEverySetFromItsFile) {
    player.Load();

    ASSERT_EQ(player.heroImages.sets.size(), 1u);
    ASSERT_EQ(player.heroImages.sets[0].handles.size(), 1u);
    EXPECT_EQ(player.heroImages.sets[0].period, 6u);
    const auto& hero = kit.images.at(player.heroImages.sets[0].handles[0]);
    EXPECT_EQ(hero.path, kHeroPath);
    EXPECT_EQ(hero.cell, 0);
    EXPECT_EQ(hero.w, 32);
    EXPECT_EQ(hero.h, 32);

    ASSERT_EQ(player.fireImages.sets.size(), 1u);
    ASSERT_EQ(player.fireImages.sets[0].handles.size(), 1u);
    EXPECT_EQ(kit.images.at(player.fireImages.sets[0].handles[0]).path, kFirePath);

    // Ice and thunder share the same expectations, three sets of one image each, so one loop
    // checks both and the trace names the file that failed.
    struct Growing {
        const ImageSetArray* images;
        std::string path;
    };
    for (const Growing& g :
         {Growing{&player.iceImages, kIcePath}, Growing{&player.thunderImages, kThunderPath}}) {
        SCOPED_TRACE(g.path);
        ASSERT_EQ(g.images->sets.size(), 3u);
        std::vector<int> handles;
        for (const ImageSet& set : g.images->sets) {
            ASSERT_EQ(set.handles.size(), 1u);
            const auto& image = kit.images.at(set.handles[0]);
            EXPECT_EQ(image.path, g.path);
            EXPECT_NE(image.parent, -1);  // a cut, not the whole file
            EXPECT_EQ(image.x, 0);
            EXPECT_EQ(image.y, 0);
            EXPECT_EQ(image.w, 32);
            EXPECT_EQ(image.h, 16);
            handles.push_back(set.handles[0]);
        }
        // The three cuts agree in path, corner and size, so only differing handles show that
        // neighbouring sets do not share one image.
        EXPECT_NE(handles[0], handles[1]);
        EXPECT_NE(handles[1], handles[2]);
    }
}

// Load reports failure by throwing the int -1. Each round replaces failingPaths, so exactly one
// file fails at a time, and uses a new Player, so nothing loaded in an earlier round can hide the
// failure. An exception of another type is not caught here and fails the test.
TEST_F(PlayerTest, AnyMissingFileThrowsMinusOne) {
    for (const std::string& path : {kHeroPath, kFirePath, kIcePath, kThunderPath}) {
        SCOPED_TRACE(path);
        kit.failingPaths = {path};
        Player fresh;
        try {
            fresh.Load();
            ADD_FAILURE() << "no throw";
        } catch (int code) {
            EXPECT_EQ(code, -1);
        }
    }
}

// Firing first leaves one shot in flight and a running cooldown. The second Reset must then
// replace the changed character instead of adding another, and zero the cooldown, yet keep the
// shot.
TEST_F(PlayerTest, ResetPlacesAFreshCharacterAndLetsShotsFlyOn) {
    LoadAndReset();
    kit.pad = kPadButton1;
    player.Update();
    Hero().x = 300;
    Hero().life = 0;
    Hero().blink = 7;
    ASSERT_EQ(player.shotList.Size(), 1u);

    player.Reset();
    ASSERT_EQ(player.heroList.Size(), 1u);
    const Actor& hero = Hero();
    EXPECT_EQ(hero.x, 0);
    EXPECT_EQ(hero.y, 200);
    EXPECT_EQ(hero.images, &player.heroImages);
    EXPECT_EQ(hero.life, 5);
    EXPECT_EQ(hero.width, 48);
    EXPECT_EQ(hero.height, 32);
    EXPECT_EQ(hero.hitWidth, 20);
    EXPECT_EQ(hero.hitHeight, 20);
    EXPECT_EQ(hero.blink, 0);
    EXPECT_EQ(hero.kind, 2);
    EXPECT_EQ(hero.mover, nullptr);
    EXPECT_EQ(player.shotCooldown, 0);
    EXPECT_EQ(player.shotList.Size(), 1u);
}

TEST_F(PlayerTest, SteeringMovesByTheSpeedAndStaysOnScreen) {
    struct Case {
        const char* name;
        int pad;
        float x, y;
        float s;
        float endX, endY;
    };
    const std::vector<Case> cases = {
        {"up", kPadUp, 100, 100, 4, 100, 96},
        {"down", kPadDown, 100, 100, 4, 100, 104},
        {"left", kPadLeft, 100, 100, 4, 96, 100},
        {"right and up", kPadRight | kPadUp, 100, 100, 4, 104, 96},
        {"up and down cancel", kPadUp | kPadDown, 100, 100, 3.7f, 100, 100},
        {"left and right cancel", kPadLeft | kPadRight, 100, 100, 3.7f, 100, 100},
        {"clamped right", kPadRight, 606, 100, 4, 608, 100},
        {"clamped bottom", kPadDown, 100, 446, 4, 100, 448},
        {"clamped left", kPadLeft, 2, 100, 4, 0, 100},
        {"clamped top", kPadUp, 100, 1, 4, 100, 0},
        {"clamped corner", kPadDown | kPadRight, 607, 447, 4, 608, 448},
    };
    LoadAndReset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit.ClearRecords();
        SpeedTable[4] = c.s;
        Hero().x = c.x;
        Hero().y = c.y;
        kit.pad = c.pad;
        player.Update();
        // Compared with a tolerance because adding and subtracting a step such as 3.7 in float
        // need not give back exactly 100.
        EXPECT_NEAR(Hero().x, c.endX, 1e-4);
        EXPECT_NEAR(Hero().y, c.endY, 1e-4);
        // Drawn twice where it ended, never beyond the clamp.
        auto draws = kit.DrawsOf(kHeroPath);
        ASSERT_EQ(draws.size(), 2u);
        for (const auto& d : draws) {
            EXPECT_EQ(d.x, static_cast<int>(Hero().x));
            EXPECT_EQ(d.y, static_cast<int>(Hero().y));
        }
    }
}

// LoadAndReset has cleared the call records, so the count covers just this one Update, movement
// and fire buttons included.
TEST_F(PlayerTest, TheSteerReadsThePadOnce) {
    LoadAndReset();
    player.Update();
    EXPECT_EQ(kit.Calls("GetPadInput"), 1);
}

// Starting from blink 80, the second draw is pure red in updates 1 to 80 and plain in 81 and 82.
// The two extra updates also show that the counter stops at 0 and does not go below it.
TEST_F(PlayerTest, AHitShowsRedForTheNextEightyUpdates) {
    LoadAndReset();
    Hero().blink = 80;
    for (int call = 1; call <= 82; ++call) {
        kit.ClearRecords();
        player.Update();
        auto draws = kit.DrawsOf(kHeroPath);
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].g, 255) << "call " << call;  // the first draw is plain
        const bool red = draws[1].g == 0 && draws[1].b == 0 && draws[1].r == 255;
        EXPECT_EQ(red, call <= 80) << "call " << call;
    }
    EXPECT_EQ(Hero().blink, 0);
}

// Which of the first frames fire, for a pad held as scripted.
TEST_F(PlayerTest, OneCooldownOfTwentyFramesServesAllShots) {
    // Pad is asked for the keys held in a given frame; the two lists name the frames in which a
    // fire shot, or an ice and thunder pair, must appear. After a shot in frame f the next can
    // come in f + 20 at the earliest, whichever button is held. A press during the wait is
    // dropped, not kept: with presses at 0, 10 and 21, shots leave at 0 and 21.
    struct Case {
        const char* name;
        std::function<int(int frame)> pad;
        std::vector<int> fireFrames;
        std::vector<int> pairFrames;
    };
    const std::vector<Case> cases = {
        {"fire held", [](int) { return kPadButton1; }, {0, 20, 40}, {}},
        {"ice and thunder held", [](int) { return kPadButton2; }, {}, {0, 20, 40}},
        {"both held: only fire", [](int) { return kPadButton1 | kPadButton2; }, {0, 20, 40}, {}},
        {"both, then the second alone",
         [](int f) { return f == 0 ? kPadButton1 | kPadButton2 : kPadButton2; },
         {0},
         {20, 40}},
        {"pressed late", [](int f) { return f >= 5 ? kPadButton1 : 0; }, {5, 25, 45}, {}},
        {"released and pressed again",
         [](int f) { return f == 0 || f == 10 || f == 21 ? kPadButton1 : 0; },
         {0, 21},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Player for each case, since a cooldown or shots left from the previous case would
        // shift the expected frames.
        Player fresh;
        fresh.Load();
        fresh.Reset();
        SpeedTable[8] = 0;
        SpeedTable[10] = 0;  // shots stay where they were fired
        std::vector<int> fire, pair;
        for (int frame = 0; frame < 50; ++frame) {
            kit.pad = c.pad(frame);
            // Shots are counted by mover before and after the update, and growth means that one
            // was fired. This relies on the zero speeds above: a shot that flew off would lower
            // the count and could mask a new one.
            std::size_t fires = 0, ices = 0, thunders = 0;
            for (const Actor& a : fresh.shotList) {
                fires += a.mover == &TheMover<LaserMover>;
                ices += a.mover == &TheMover<RippleMover>;
                thunders += a.mover == &TheMover<MisileMover>;
            }
            fresh.Update();
            std::size_t fires2 = 0, ices2 = 0, thunders2 = 0;
            for (const Actor& a : fresh.shotList) {
                fires2 += a.mover == &TheMover<LaserMover>;
                ices2 += a.mover == &TheMover<RippleMover>;
                thunders2 += a.mover == &TheMover<MisileMover>;
            }
            if (fires2 > fires) fire.push_back(frame);
            // Ice and thunder must leave together, so both counts have to grow by the same amount
            // in every frame.
            EXPECT_EQ(ices2 - ices, thunders2 - thunders) << "frame " << frame;
            if (ices2 > ices) pair.push_back(frame);
        }
        EXPECT_EQ(fire, c.fireFrames);
        EXPECT_EQ(pair, c.pairFrames);
    }
}

TEST_F(PlayerTest, ShotsStartFromTheCharacterWithTheirShapes) {
    LoadAndReset();
    SpeedTable[8] = 0;
    SpeedTable[10] = 0;
    Hero().x = 100;
    Hero().y = 0;
    kit.pad = kPadButton1;
    player.Update();
    // The fire shot starts the cooldown, so the pair leaves only in the last of these 20 updates.
    // One fewer would leave a single shot in the list.
    for (int i = 0; i < 20; ++i) {
        kit.pad = kPadButton2;
        player.Update();
    }
    ASSERT_EQ(player.shotList.Size(), 3u);
    struct Expected {
        const BaseMover* mover;
        const ImageSetArray* images;
        float x, y;
        int width, height, hitWidth, hitHeight;
    };
    // Listed in firing order, because the loop below walks shotList in step with it. With the
    // character at (100, 0), fire starts 24 right and 8 down, and the pair 16 right and 8 up.
    const std::vector<Expected> expected = {
        {&TheMover<LaserMover>, &player.fireImages, 124, 8, 64, 16, 48, 12},
        {&TheMover<RippleMover>, &player.iceImages, 116, -8, 16, 12, 12, 8},
        {&TheMover<MisileMover>, &player.thunderImages, 116, -8, 16, 12, 12, 8},
    };
    auto it = player.shotList.begin();
    for (const Expected& e : expected) {
        const Actor& shot = *it++;
        EXPECT_EQ(shot.mover, e.mover);
        EXPECT_EQ(shot.images, e.images);
        EXPECT_FLOAT_EQ(shot.x, e.x);
        EXPECT_FLOAT_EQ(shot.y, e.y);
        EXPECT_EQ(shot.width, e.width);
        EXPECT_EQ(shot.height, e.height);
        EXPECT_EQ(shot.hitWidth, e.hitWidth);
        EXPECT_EQ(shot.hitHeight, e.hitHeight);
        EXPECT_EQ(shot.life, 1);
        EXPECT_EQ(shot.kind, 1);
        EXPECT_EQ(shot.blink, 0);
        EXPECT_EQ(shot.vy, 0);
        EXPECT_EQ(shot.angle, 0);
    }
}

TEST_F(PlayerTest, AShotIsMovedAndDrawnInTheFrameItIsFired) {
    LoadAndReset();
    SpeedTable[10] = 9.6f;
    Hero().x = 100;
    Hero().y = 50;
    kit.pad = kPadButton1;
    player.Update();
    auto draws = kit.DrawsOf(kFirePath);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].x, 133);  // 124 + 9.6, truncated
    EXPECT_EQ(draws[0].y, 58);
    // Shots are drawn after the character.
    EXPECT_EQ(kit.DrawsOf(kHeroPath).size(), 2u);
    // The last recorded draw is the shot's image, which proves the order; the counts alone would
    // not.
    EXPECT_EQ(kit.draws.back().image, draws[0].image);
}

TEST_F(PlayerTest, FinishedShotsLeaveTheList) {
    LoadAndReset();
    SpeedTable[10] = 10;
    Hero().x = 600;
    kit.pad = kPadButton1;
    player.Update();  // fired at 624, drawn at 634
    kit.pad = 0;
    player.Update();  // 644: past the edge, drawn once more, then gone
    EXPECT_TRUE(player.shotList.Empty());
    // Records are not cleared between the two updates, so this counts one draw from each.
    EXPECT_EQ(kit.DrawsOf(kFirePath).size(), 2u);
}

// The shot stands at (100, 0) and the character at x 300, so aiming at the character would give a
// positive vx. A vx of -40 with vy 0 points straight left, to the corner at (0, 0).
TEST_F(PlayerTest, TheShotPassAimsAtTheCorner) {
    LoadAndReset();
    SpeedTable[4] = 4;
    Actor homing;
    homing.x = 100;
    homing.y = 0;
    homing.images = &player.fireImages;
    homing.life = 1;
    homing.mover = &TheMover<ChaseMover>;
    player.shotList.Append(homing);
    Hero().x = 300;  // the character is not the target
    player.Update();
    EXPECT_EQ(player.shotList.First().vx, -40);
    EXPECT_EQ(player.shotList.First().vy, 0);
}

// Update itself neither removes nor freezes a character whose life is 0: it steps from x 0 to 4
// and fires in the same update.
TEST_F(PlayerTest, ACharacterWithNoLifeLeftStillMovesAndFires) {
    LoadAndReset();
    SpeedTable[4] = 4;
    Hero().life = 0;
    kit.pad = kPadRight | kPadButton1;
    player.Update();
    EXPECT_FLOAT_EQ(Hero().x, 4);
    EXPECT_EQ(player.heroList.Size(), 1u);
    EXPECT_EQ(player.shotList.Size(), 1u);
}

}  // namespace
