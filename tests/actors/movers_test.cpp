/*
 * Runs the movers on hand-built actors and checks position, velocity, timer, life and draws after
 * a known number of Move calls. What changes from call to call sits in the actor; the mover is
 * shared and constant. Step sizes come from SpeedTable, so a test sets the entries its mover reads
 * before the first call. Random answers are queued in kit.randomValues in the same way, and
 * kit.randomCalls keeps the bounds that were asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "actors/mover.h"
#include "actors_fixture.h"
#include "frame/frame_clock.h"

namespace {

using MoverTest = ActorsTest;

// Does not stop when life reaches 0, so a caller picks a count that ends on the very call it wants
// to check. The default target suits movers that do not aim.
void MoveTimes(Actor& actor, int calls, float targetX = 0, float targetY = 0) {
    for (int i = 0; i < calls; ++i) actor.mover->Move(actor, targetX, targetY);
}

// One call of every class from the same start tells which behaviour it follows.
TEST_F(MoverTest, EachClassFollowsItsBehaviour) {
    // With S[i] = i a table entry shows up as its own index in pixels, so the expected position
    // also tells which entry a mover reads.
    UseWholeSpeeds();
    struct Case {
        const char* name;
        const BaseMover* mover;
        float x, y;
        int timer;
        bool rotated;
    };
    // Start: (100, 100), vx 0, vy 30, timer 5; target (0, 0).
    const Case kDrawInPlace = {"", nullptr, 100, 100, 5, false};
    // Velocities are tenths of a pixel: vy 30 moves 3 down.
    const Case kStraight = {"", nullptr, 100, 103, 5, false};
    // S[8] takes the place of vy here: 8 down for a drop, 8 up for a rise.
    const Case kDrop = {"", nullptr, 100, 108, 5, false};
    const Case kRise = {"", nullptr, 100, 92, 5, false};
    const Case kFalling = {"", nullptr, 100, 103, 4, false};
    const Case kParabola = {"", nullptr, 100, 112, 5, false};  // 100 + 3 + S[9]
    // A timer of 5 has not run out, so the chaser keeps its old course and no new aim is taken; it
    // is the one behaviour here that draws rotated.
    const Case kChase = {"", nullptr, 100, 103, 4, true};
    // S[6] to the left, with vy ignored.
    const Case kSweep = {"", nullptr, 94, 100, 5, false};
    // S[10] to the right, with vy ignored.
    const Case kLaser = {"", nullptr, 110, 100, 5, false};
    // The climbing shot and the growing drop count their timer up, not down, because it is their
    // age.
    const Case kClimb = {"", nullptr, 100, 92, 6, false};
    const Case kGrowDrop = {"", nullptr, 100, 108, 6, false};
    // The Case comes in by value, so each row fills its name and mover into its own copy of a
    // shared expectation.
    auto as = [](const char* name, const BaseMover& mover, Case c) {
        c.name = name;
        c.mover = &mover;
        return c;
    };
    const std::vector<Case> cases = {
        as("DrawMover", TheMover<DrawMover>, kDrawInPlace),
        as("BDrawMover", TheMover<BDrawMover>, kDrawInPlace),
        as("FDrawMover", TheMover<FDrawMover>, kDrawInPlace),
        as("ZDrawMover", TheMover<ZDrawMover>, kDrawInPlace),
        as("StraightMover", TheMover<StraightMover>, kStraight),
        as("BStraightMover", TheMover<BStraightMover>, kStraight),
        as("FStraightMover", TheMover<FStraightMover>, kStraight),
        as("UeshotMover", TheMover<UeshotMover>, kDrop),
        as("BUeshotMover", TheMover<BUeshotMover>, kRise),
        as("FUeshotMover", TheMover<FUeshotMover>, kRise),
        as("FallingMover", TheMover<FallingMover>, kFalling),
        as("BFallingMover", TheMover<BFallingMover>, kFalling),
        as("FFallingMover", TheMover<FFallingMover>, kFalling),
        as("PalaboraMover", TheMover<PalaboraMover>, kParabola),
        as("BPalaboraMover", TheMover<BPalaboraMover>, kParabola),
        as("FPalaboraMover", TheMover<FPalaboraMover>, kParabola),
        as("ChaseMover", TheMover<ChaseMover>, kChase),
        as("BChaseMover", TheMover<BChaseMover>, kChase),
        as("FChaseMover", TheMover<FChaseMover>, kChase),
        as("azakoMover", TheMover<azakoMover>, kChase),
        as("zakowideMover", TheMover<zakowideMover>, kSweep),
        as("LaserMover", TheMover<LaserMover>, kLaser),
        as("RippleMover", TheMover<RippleMover>, kClimb),
        as("MisileMover", TheMover<MisileMover>, kGrowDrop),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit.ClearRecords();
        Actor actor = MakeActor(*c.mover, 100, 100);
        actor.vy = 30;
        actor.timer = 5;
        actor.mover->Move(actor, 0, 0);
        EXPECT_FLOAT_EQ(actor.x, c.x);
        EXPECT_FLOAT_EQ(actor.y, c.y);
        EXPECT_EQ(actor.timer, c.timer);
        EXPECT_EQ(actor.life, 1);
        ASSERT_EQ(kit.draws.size(), 1u);
        EXPECT_EQ(kit.draws[0].rotated, c.rotated);
        EXPECT_EQ(kit.draws[0].x, static_cast<int>(c.x));
        EXPECT_EQ(kit.draws[0].y, static_cast<int>(c.y));
        // The timer is still running, so a random call here would mean a mover re-placed or
        // re-aimed its actor too early.
        EXPECT_TRUE(kit.randomCalls.empty());
    }
}

// Which edges finish an actor, per mover; speeds are all 0 so nothing moves.
TEST_F(MoverTest, EdgesAreStrictAndOnlyTheBehavioursOwn) {
    // Each value is the index of its rule's answer in expected[] below, so the two orders must
    // stay the same; kNone picks the false at the end.
    enum Edges { kBox, kNoTop, kRightOnly, kClimbTop, kBottomOnly, kNone };
    struct Where {
        float x, y;
        bool leftBox;   // outside -32..640 by -32..480
        bool noTop;     // the same, the top edge not counted
        bool right;     // x > 640
        bool climbTop;  // y < -12
        bool bottom;    // y > 480
    };
    // The places come in pairs, one exactly on a limit and one 0.01 beyond it, so a comparison
    // that counts the limit itself as outside fails. At y = -32 an actor is still inside the box
    // but already past the climbing shot's own limit of -12.
    const std::vector<Where> places = {
        {640, 0, false, false, false, false, false}, {640.01f, 0, true, true, true, false, false},
        {-32, 0, false, false, false, false, false}, {-32.01f, 0, true, true, false, false, false},
        {0, -32, false, false, false, true, false},  {0, -32.01f, true, false, false, true, false},
        {0, -12, false, false, false, false, false}, {0, -12.01f, false, false, false, true, false},
        {0, 480, false, false, false, false, false}, {0, 480.01f, true, true, false, false, true},
    };
    struct MoverEdges {
        const char* name;
        const BaseMover* mover;
        Edges edges;
    };
    const std::vector<MoverEdges> movers = {
        {"DrawMover", &TheMover<DrawMover>, kNone},
        {"ZDrawMover", &TheMover<ZDrawMover>, kNone},
        {"StraightMover", &TheMover<StraightMover>, kBox},
        {"FStraightMover", &TheMover<FStraightMover>, kBox},
        {"UeshotMover", &TheMover<UeshotMover>, kBox},
        {"BUeshotMover", &TheMover<BUeshotMover>, kBox},
        {"BFallingMover", &TheMover<BFallingMover>, kNoTop},
        {"BPalaboraMover", &TheMover<BPalaboraMover>, kBox},
        {"FChaseMover", &TheMover<FChaseMover>, kBox},
        {"zakowideMover", &TheMover<zakowideMover>, kBox},
        {"LaserMover", &TheMover<LaserMover>, kRightOnly},
        {"RippleMover", &TheMover<RippleMover>, kClimbTop},
        {"MisileMover", &TheMover<MisileMover>, kBottomOnly},
    };
    for (const MoverEdges& m : movers) {
        for (const Where& w : places) {
            SCOPED_TRACE(std::string(m.name) + " at " + std::to_string(w.x) + ", " +
                         std::to_string(w.y));
            Actor actor = MakeActor(*m.mover, w.x, w.y);
            actor.timer = 20;  // no Falling re-place, no Chase re-aim, no widening
            actor.mover->Move(actor, 0, 0);
            const bool expected[] = {w.leftBox, w.noTop, w.right, w.climbTop, w.bottom, false};
            // The actor starts with life 1, so 0 means that this single move finished it.
            EXPECT_EQ(actor.life == 0, expected[m.edges]);
        }
    }
}

// A vx of -80 is 8 pixels a call: from -25 the actor reaches -33 and is finished, while from -24
// it lands exactly on -32 and lives until the next call takes it to -40.
TEST_F(MoverTest, StraightLeavesStrictlyPastTheLeftEdge) {
    Actor leaving = MakeActor(TheMover<StraightMover>, -25, 100);
    leaving.vx = -80;
    MoveTimes(leaving, 1);
    EXPECT_FLOAT_EQ(leaving.x, -33);
    EXPECT_EQ(leaving.life, 0);

    Actor staying = MakeActor(TheMover<StraightMover>, -24, 100);
    staying.vx = -80;
    MoveTimes(staying, 1);
    EXPECT_FLOAT_EQ(staying.x, -32);
    EXPECT_EQ(staying.life, 1);
    MoveTimes(staying, 1);
    EXPECT_EQ(staying.life, 0);
}

TEST_F(MoverTest, VelocitiesAreTenthsAddedInFloatingPoint) {
    Actor actor = MakeActor(TheMover<BStraightMover>, 0, 0);
    actor.vx = 5;
    actor.vy = -15;
    MoveTimes(actor, 1);
    EXPECT_FLOAT_EQ(actor.x, 0.5f);
    EXPECT_FLOAT_EQ(actor.y, -1.5f);
    // The position keeps its fraction; only the drawn copy is cut toward zero, so 0.5 shows at 0
    // and -1.5 at -1.
    EXPECT_EQ(kit.draws.back().x, 0);
    EXPECT_EQ(kit.draws.back().y, -1);
}

TEST_F(MoverTest, DropIgnoresItsVelocityAndLeavesBelowTheScreen) {
    SpeedTable[8] = 8;
    // Two steps of 8 bring 464 to exactly 480, which still counts as inside; the third makes 488.
    // Had the velocity been used, x would have moved by 5 a call.
    Actor actor = MakeActor(TheMover<UeshotMover>, 300, 464);
    actor.vx = -50;
    actor.vy = -50;
    MoveTimes(actor, 2);
    EXPECT_FLOAT_EQ(actor.x, 300);
    EXPECT_FLOAT_EQ(actor.y, 480);
    EXPECT_EQ(actor.life, 1);
    MoveTimes(actor, 1);
    EXPECT_EQ(actor.life, 0);
}

TEST_F(MoverTest, FallingFliesItsTimerThenIsReplacedAtTheTop) {
    SpeedTable[8] = 7.4225f;  // vy of the rain: 74
    Actor actor = MakeActor(TheMover<FFallingMover>, 500, 300);
    actor.vx = -10;
    actor.vy = 0;
    actor.timer = 28;
    // A vx of -10 is one pixel a call, so 28 calls take x from 500 to 472 and use the timer up
    // without asking for a random number.
    MoveTimes(actor, 28);
    EXPECT_FLOAT_EQ(actor.x, 472);
    EXPECT_FLOAT_EQ(actor.y, 300);
    EXPECT_EQ(actor.timer, 0);
    EXPECT_TRUE(kit.randomCalls.empty());

    // Column 3 gives x = 3 * 16 = 48 and row 2 gives y = -2 * 32 = -64. The same call then falls
    // by the new vy, 7.4 pixels, to -56.6. That vy is S[8] in tenths, cut to a whole number:
    // 74.225 becomes 74.
    kit.randomValues = {3, 2};
    MoveTimes(actor, 1);
    EXPECT_EQ(kit.randomCalls, (std::vector<int>{16, 6}));  // column first, then row
    EXPECT_EQ(actor.vx, 0);
    EXPECT_EQ(actor.vy, 74);
    EXPECT_EQ(actor.timer, 999);
    EXPECT_FLOAT_EQ(actor.x, 48);
    EXPECT_FLOAT_EQ(actor.y, static_cast<float>(-64 + 7.4));
    EXPECT_EQ(actor.life, 1);
}

TEST_F(MoverTest, FallingWithTimerZeroIsReplacedFirstAndHasNoTopEdge) {
    SpeedTable[8] = 0;
    // Answers of 16 and 6 give x = 16 * 16 = 256 and y = -6 * 32 = -192. That is far above the -32
    // where the box ends, so a top edge would finish the actor before it could fall into view.
    kit.randomValues = {16, 6};
    Actor actor = MakeActor(TheMover<BFallingMover>, 0, 0);
    MoveTimes(actor, 1);
    EXPECT_FLOAT_EQ(actor.x, 256);
    EXPECT_FLOAT_EQ(actor.y, -192);
    EXPECT_EQ(actor.life, 1);
}

TEST_F(MoverTest, ParabolaSlowsItsClimbThenFallsAtTheConstantSpeed) {
    SpeedTable[1] = 1;
    SpeedTable[9] = 9;
    Actor actor = MakeActor(TheMover<BPalaboraMover>, 100, 300);
    actor.vx = 20;
    actor.vy = -60;
    float y = 300;
    for (int call = 1; call <= 15; ++call) {
        // The step uses the velocity from before the call, so it has to be read before Move
        // changes it. The first call moves -6 + 9 = 3 pixels and leaves vy at -55.
        float before = actor.vy / 10.0f;
        MoveTimes(actor, 1);
        y = static_cast<float>(y + before + 9.0);
        // vy gains half of S[1] per call, 5 in tenths, and stops at 0 on call 12; from call 13 on,
        // y grows by S[9] alone.
        EXPECT_EQ(actor.vy, std::min(0, -60 + 5 * call)) << "call " << call;
        EXPECT_FLOAT_EQ(actor.y, y) << "call " << call;
        EXPECT_FLOAT_EQ(actor.x, 100 + 2.0f * call);
    }
}

TEST_F(MoverTest, ParabolaTruncatesItsVelocityTowardZero) {
    SpeedTable[1] = 0.3f;  // -6 + 0.15 = -5.85 -> -58.5 -> -58
    Actor actor = MakeActor(TheMover<PalaboraMover>, 100, 300);
    actor.vy = -60;
    MoveTimes(actor, 1);
    EXPECT_EQ(actor.vy, -58);
}

TEST_F(MoverTest, ChaseReaimsTowardTheTarget) {
    SpeedTable[4] = 4;
    // The expected velocity is S[4] split along the line to the target, in tenths. For the 3-4-5
    // case the offset is (30, 40) and the distance 50, so vx = 4 * 30 / 50 * 10 = 24 and vy = 32.
    struct Case {
        const char* name;
        float targetX, targetY;
        int vx, vy, angle;
    };
    // From (100, 100); angle = (atan2 + 1.57) * 1000, truncated.
    const std::vector<Case> cases = {
        {"right", 300, 100, 40, 0, 1570},
        {"straight above", 100, 0, 0, -40, 0},  // (1.57 - pi/2) * 1000 = -0.8 -> 0
        {"below", 100, 200, 0, 40, 3140},
        {"left", 0, 100, -40, 0, 4711},
        {"3-4-5 down right", 130, 140, 24, 32, 2497},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit.ClearRecords();
        kit.randomValues = {7};
        Actor actor = MakeActor(TheMover<ChaseMover>, 100, 100);
        MoveTimes(actor, 1, c.targetX, c.targetY);
        EXPECT_EQ(actor.vx, c.vx);
        EXPECT_EQ(actor.vy, c.vy);
        EXPECT_EQ(actor.angle, c.angle);
        // The new countdown is the random answer plus 40, and the aiming call already takes one
        // off: 7 + 40 - 1 = 46.
        EXPECT_EQ(actor.timer, 7 + 40 - 1);
        EXPECT_EQ(kit.randomCalls, std::vector<int>{40});
        // The new course counts in the same call that sets it.
        EXPECT_FLOAT_EQ(actor.x, 100 + c.vx / 10.0f);
        EXPECT_FLOAT_EQ(actor.y, 100 + c.vy / 10.0f);
        ASSERT_EQ(kit.draws.size(), 1u);
        EXPECT_TRUE(kit.draws[0].rotated);
        // The actor keeps its angle in thousandths of a radian, while the draw gets radians.
        EXPECT_NEAR(kit.draws[0].angle, c.angle / 1000.0, 1e-6);
    }
}

TEST_F(MoverTest, ChaseReaimsAfterEachDrawnCountdown) {
    SpeedTable[4] = 0;  // stays put: only the countdown matters
    kit.randomValues = {5, 10, 0};
    Actor actor = MakeActor(TheMover<azakoMover>, 100, 100);
    std::vector<int> reaimCalls;
    for (int call = 1; call <= 140; ++call) {
        // A re-aim is recognised by the random number it asks for, so the count is taken before
        // each move.
        std::size_t before = kit.randomCalls.size();
        MoveTimes(actor, 1, 300, 100);
        if (kit.randomCalls.size() != before) reaimCalls.push_back(call);
    }
    // Each aim is followed by answer + 40 calls before the next: 1 + 45 = 46, 46 + 50 = 96 and 96
    // + 40 = 136.
    EXPECT_EQ(reaimCalls, (std::vector<int>{1, 46, 96, 136}));
}

TEST_F(MoverTest, ChaseOnItsTargetKeepsCourseAndStaysFinite) {
    SpeedTable[4] = 4;
    kit.randomValues = {3};
    Actor actor = MakeActor(TheMover<BChaseMover>, 100, 100);
    actor.vx = 12;
    actor.vy = -7;
    actor.angle = 321;
    // The target is the actor's own position, so the distance is 0 and dividing by it would turn
    // the velocity into NaN. Course and angle are left alone, but the countdown still starts
    // again: 3 + 40 - 1 = 42.
    MoveTimes(actor, 1, 100, 100);
    EXPECT_EQ(actor.vx, 12);
    EXPECT_EQ(actor.vy, -7);
    EXPECT_EQ(actor.angle, 321);
    EXPECT_EQ(actor.timer, 42);
    EXPECT_TRUE(std::isfinite(actor.x));
    EXPECT_TRUE(std::isfinite(actor.y));
    EXPECT_FLOAT_EQ(actor.x, 101.2f);
    ASSERT_EQ(kit.draws.size(), 1u);
    EXPECT_NEAR(kit.draws[0].angle, 0.321, 1e-6);
}

TEST_F(MoverTest, ChaseCreatedWithATimerKeepsItsCourseUntilThen) {
    SpeedTable[4] = 4;
    Actor actor = MakeActor(TheMover<FChaseMover>, 100, 100);
    actor.vx = -20;
    actor.angle = 100;
    actor.timer = 3;
    // A timer of 3 covers three calls on the old course, 100 - 3 * 2 = 94. Only the fourth call
    // finds it at 0 and aims.
    MoveTimes(actor, 3, 500, 500);
    EXPECT_TRUE(kit.randomCalls.empty());
    EXPECT_FLOAT_EQ(actor.x, 94);
    EXPECT_EQ(actor.angle, 100);
    MoveTimes(actor, 1, 500, 500);
    EXPECT_EQ(kit.randomCalls.size(), 1u);
}

TEST_F(MoverTest, SweepLeftIgnoresItsVelocity) {
    SpeedTable[6] = 6;
    // Two steps of S[6] take x from 100 to 88. The velocity, 3 pixels right and down per call,
    // would show in both coordinates if it were used.
    Actor actor = MakeActor(TheMover<zakowideMover>, 100, 50);
    actor.vx = 30;
    actor.vy = 30;
    MoveTimes(actor, 2);
    EXPECT_FLOAT_EQ(actor.x, 88);
    EXPECT_FLOAT_EQ(actor.y, 50);
}

TEST_F(MoverTest, LaserAtTheRightEdgeStaysThenFinishes) {
    SpeedTable[10] = 10;
    // The first step of 10 ends exactly on 640, which still counts as inside; the second goes past
    // it.
    Actor actor = MakeActor(TheMover<LaserMover>, 630, -100);
    MoveTimes(actor, 1);
    EXPECT_FLOAT_EQ(actor.x, 640);
    EXPECT_EQ(actor.life, 1);  // far above the screen too: only the right edge counts
    MoveTimes(actor, 1);
    EXPECT_EQ(actor.life, 0);
}

TEST_F(MoverTest, GrowingShotsWidenAroundTheirCentreAfterTheDraw) {
    SpeedTable[8] = 8;
    struct Case {
        const char* name;
        const BaseMover* mover;
        float dy;
    };
    const std::vector<Case> cases = {{"ripple", &TheMover<RippleMover>, -8},
                                     {"misile", &TheMover<MisileMover>, 8}};
    // The expected state once an actor has had calls moves in all, counted from its creation and
    // not from the row before.
    struct Age {
        int calls;  // after this many calls
        float x;
        int width, hitWidth, vx;
        int drawnSet;  // set drawn by this call
    };
    // Widening comes at the end of calls 4 and 8: width goes 16, 24, 40 and hitWidth gains the
    // same 8 and 16, while x moves left by half the gain, 4 and then 8. vx holds the growth stage
    // here, not a speed, so x does not drift between widenings. The draw comes first, so call 4
    // still shows set 0 and call 5 is the first to show set 1. After stage 2 nothing grows any
    // more.
    const std::vector<Age> ages = {
        {1, 100, 16, 12, 0, 0}, {3, 100, 16, 12, 0, 0}, {4, 96, 24, 20, 1, 0},
        {5, 96, 24, 20, 1, 1},  {7, 96, 24, 20, 1, 1},  {8, 88, 40, 36, 2, 1},
        {9, 88, 40, 36, 2, 2},  {20, 88, 40, 36, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor actor = MakeActor(*c.mover, 100, 240);
        actor.width = 16;
        actor.hitWidth = 12;
        actor.height = 12;
        actor.hitHeight = 8;
        int done = 0;
        for (const Age& a : ages) {
            SCOPED_TRACE(a.calls);
            kit.ClearRecords();
            // Only the calls still missing are made on the same actor, so the rows have to stand
            // in rising order of calls.
            MoveTimes(actor, a.calls - done);
            done = a.calls;
            EXPECT_FLOAT_EQ(actor.x, a.x);
            EXPECT_FLOAT_EQ(actor.y, 240 + c.dy * a.calls);
            EXPECT_EQ(actor.width, a.width);
            EXPECT_EQ(actor.hitWidth, a.hitWidth);
            EXPECT_EQ(actor.height, 12);
            EXPECT_EQ(actor.hitHeight, 8);
            EXPECT_EQ(actor.vx, a.vx);
            EXPECT_EQ(actor.timer, a.calls);
            // The centre stays put through each stage: 100 + 8, 96 + 12 and 88 + 20 are all 108.
            EXPECT_FLOAT_EQ(actor.x + actor.width / 2.0f, 108);
            EXPECT_EQ(SetOf(kit.draws.back()), a.drawnSet);
        }
    }
}

TEST_F(MoverTest, GrowingShotsLeaveByTheirOwnEdge) {
    SpeedTable[8] = 8;
    Actor ripple = MakeActor(TheMover<RippleMover>, 100, -4);
    // An age of 10 is past both widenings, so only y changes: -4 - 8 = -12 is on the limit and
    // lives, and -20 is finished.
    ripple.timer = 10;
    MoveTimes(ripple, 1);
    EXPECT_FLOAT_EQ(ripple.y, -12);
    EXPECT_EQ(ripple.life, 1);
    MoveTimes(ripple, 1);
    EXPECT_EQ(ripple.life, 0);

    // The same at the bottom: 472 + 8 = 480 is on the limit and lives, and 488 is finished.
    Actor misile = MakeActor(TheMover<MisileMover>, 100, 472);
    misile.timer = 10;
    MoveTimes(misile, 1);
    EXPECT_EQ(misile.life, 1);
    MoveTimes(misile, 1);
    EXPECT_EQ(misile.life, 0);
}

TEST_F(MoverTest, DrawInPlaceShowsRedWhileBlinkCountsDown) {
    Actor actor = MakeActor(TheMover<FDrawMover>, -1000, -1000);
    // Each draw takes one off blink, so 2 gives two red draws and the third has its normal colours
    // back.
    actor.blink = 2;
    MoveTimes(actor, 3);
    ASSERT_EQ(kit.draws.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(kit.draws[i].g, 0);
        EXPECT_EQ(kit.draws[i].b, 0);
        EXPECT_EQ(kit.draws[i].r, 255);
    }
    EXPECT_EQ(kit.draws[2].g, 255);
    EXPECT_EQ(kit.draws[2].b, 255);
    EXPECT_EQ(actor.blink, 0);
    EXPECT_EQ(actor.life, 1);  // never finished, even far off screen
    // The four calls fit two for each red draw, one to set the tint and one to put full brightness
    // back, so that the red does not carry over to whatever is drawn next.
    EXPECT_EQ(kit.Calls("SetDrawBrightness"), 4);
}

}  // namespace
