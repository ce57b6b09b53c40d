// What the three bosses share: the entry from the parked position and one full
// cycle of the movement table, at 60 Hz and in half mode.
#include <algorithm>

#include "enemies/first_boss.h"
#include "enemies/last_boss.h"
#include "enemies/second_boss.h"
#include "enemy_test_support.h"

namespace {

// The figures are all sampled after an Update, so the parked x of 1020 never reaches minX or maxX;
// the largest x a first-boss run sees is the 520 it returns to at the end.
struct CycleResult {
    int halfModePrints = 0;
    int firstDrawX = 0, firstDrawY = 0;
    // Row 0 with a countdown of 120 takes 121 frames, because the frame after countdown 0 still
    // belongs to it. The expected totals fit that for twelve rows: 940 + 12 = 952 at 60 Hz and 2 ×
    // 940 + 12 = 1892 with doubled countdowns.
    int frames = 0;
    float endX = 0, endY = 0, minX = 0, maxX = 0;
    int plainBullets = 0;  // boss-shot sounds, one per plain bullet
    // Counted by the argument passed to GetRandom, not by the value returned, so a failed draw
    // counts too.
    int attackDraws = 0;   // GetRandom(1) and GetRandom(2): the special-attack tests
    int volleySounds = 0;
};

// From Reset until the table is back at row 0 with its full countdown.
template <class Boss>
CycleResult RunCycle(RecordingKit& kit, const char* picture) {
    // Load must run after the speed table is set, since the half-mode decision is taken there. The
    // print is counted over everything the kit holds, which needs a kit no other boss has loaded
    // on.
    Boss boss;
    boss.Load();
    CycleResult r;
    r.halfModePrints = static_cast<int>(
        std::count(kit.debugText.begin(), kit.debugText.end(), std::string("HarfMode")));
    boss.Reset();
    kit.ClearRecords();
    // Read after Load because half mode doubles the row durations; a constant 120 would never
    // match the first boss's 240 and the loop would run into its frame cap.
    const int firstCountdown = boss.phases[0].duration;
    // Start values beyond any screen position, so the first frame sets both extremes.
    r.minX = 1e9f;
    r.maxX = -1e9f;
    // The end condition already holds right after Reset, so the test comes after the first Update,
    // which takes the countdown below its full value. The 10000 limit ends the run if the table
    // never returns to row 0, and the frame count then fails the comparison.
    do {
        boss.Update(0, 0);
        ++r.frames;
        const Actor& b = boss.bossActors.First();
        r.minX = std::min(r.minX, b.x);
        r.maxX = std::max(r.maxX, b.x);
        if (r.frames == 1) {
            std::vector<RecordingKit::Draw> draws = kit.DrawsOf(picture);
            // ASSERT cannot be used in a function that returns a value, so a missing draw is
            // recorded here and the guard below keeps draws[0] from being read.
            EXPECT_EQ(draws.size(), 1u);
            if (!draws.empty()) {
                r.firstDrawX = draws[0].x;
                r.firstDrawY = draws[0].y;
            }
        }
    } while (!(boss.phaseIndex == 0 && boss.phaseCountdown == firstCountdown) && r.frames < 10000);
    r.endX = boss.bossActors.First().x;
    r.endY = boss.bossActors.First().y;
    r.plainBullets = SoundPlays(kit, kSoundBossShot);
    r.volleySounds = SoundPlays(kit, kSoundBossVolley);
    r.attackDraws = Count(kit.randomCalls, 1) + Count(kit.randomCalls, 2);
    return r;
}

// One table row; the function pointer holds an instantiation of RunCycle, which lets three
// unrelated boss types share a single parameter type.
struct CycleCase {
    const char* name;
    CycleResult (*run)(RecordingKit&, const char*);
    const char* picture;
    float speed;
    CycleResult expected;
};

// GoogleTest finds this by argument type and prints the case name in its messages; without it a
// failing parameter would be shown as raw bytes.
void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface only adds GetParam, while EnemyTest already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class BossCycleTest : public EnemyTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(BossCycleTest, OneCycleOfTheTable) {
    const CycleCase& c = GetParam();
    // Replaces the 60 Hz table from SetUp and has to come before the run, whose Load reads it.
    SetSpeeds(c.speed);
    // Every special-attack draw fails: the second boss releases nothing, the
    // last boss picks the homing pair.
    kit.randomDefault = 1;
    CycleResult got = c.run(kit, c.picture);
    const CycleResult& want = c.expected;
    EXPECT_EQ(got.halfModePrints, want.halfModePrints);
    EXPECT_EQ(got.firstDrawX, want.firstDrawX);
    EXPECT_EQ(got.firstDrawY, want.firstDrawY);
    EXPECT_EQ(got.frames, want.frames);
    // Positions are compared without a tolerance: the moves come out as whole pixels, such as 520
    // - 4 × 121 = 36 for the first boss at 60 Hz and 520 - 2 × 241 = 38 in half mode.
    EXPECT_EQ(got.endX, want.endX);
    EXPECT_EQ(got.endY, want.endY);
    EXPECT_EQ(got.minX, want.minX);
    EXPECT_EQ(got.maxX, want.maxX);
    // For the first boss this agrees with its per-row test: 25 straight and 12 dropping shots make
    // 37 at 60 Hz, and three pauses of five make 15 in half mode.
    EXPECT_EQ(got.plainBullets, want.plainBullets);
    // Draws and volleys are checked apart because a draw need not lead to a volley: the second
    // boss draws 10 times at 60 Hz and releases nothing, while the last boss turns each of its 10
    // draws into a volley.
    EXPECT_EQ(got.attackDraws, want.attackDraws);
    EXPECT_EQ(got.volleySounds, want.volleySounds);
}

// halfModePrints, first draw, frames, end x/y, min/max x, plain bullets, attack
// draws, volley sounds.
INSTANTIATE_TEST_SUITE_P(
    Bosses, BossCycleTest,
    ::testing::Values(CycleCase{"FirstBoss60Hz",
                                RunCycle<FirstBoss>,
                                "media\\ボス１.png",
                                kSixtyHz,
                                {0, 516, 200, 952, 520, 196, 36, 520, 37, 0, 0}},
                      CycleCase{"FirstBossHalfMode",
                                RunCycle<FirstBoss>,
                                "media\\ボス１.png",
                                kFastDisplay,
                                {1, 518, 200, 1892, 520, 198, 38, 520, 15, 0, 0}},
                      CycleCase{"SecondBoss60Hz",
                                RunCycle<SecondBoss>,
                                "media\\ボス２.png",
                                kSixtyHz,
                                {0, 518, 200, 952, 520, 196, 278, 520, 15, 10, 0}},
                      CycleCase{"SecondBossHalfMode",
                                RunCycle<SecondBoss>,
                                "media\\ボス２.png",
                                kFastDisplay,
                                {1, 519, 200, 1892, 520, 198, 279, 520, 15, 12, 0}},
                      CycleCase{"LastBoss60Hz",
                                RunCycle<LastBoss>,
                                "media\\ラスボス３.png",
                                kSixtyHz,
                                {0, 140, 0, 1192, 140, 0, 140, 140, 60, 10, 10}},
                      CycleCase{"LastBossHalfMode",
                                RunCycle<LastBoss>,
                                "media\\ラスボス３.png",
                                kFastDisplay,
                                {1, 140, 0, 2372, 140, 0, 140, 140, 60, 12, 12}}),
    [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

// Where the boss stands after one Update from a given position.
template <class Boss>
Actor UpdateFrom(float x, float y) {
    // The result is a copy, as the boss dies on return. Its images pointer still names that boss's
    // image set, so callers may read only plain values such as x and y.
    Boss boss;
    boss.Load();
    boss.Reset();
    boss.bossActors.First().x = x;
    boss.bossActors.First().y = y;
    boss.Update(0, 0);
    return boss.bossActors.First();
}

// The function pointer selects the boss type, as in the cycle table.
struct EntryCase {
    const char* what;
    Actor (*update)(float, float);
    float x, y;
    float wantX, wantY;
};

// The entry needs x strictly above 800. It jumps the boss to its entry x and the same Update then
// makes the first move: the first boss goes 1020 to 520 to 516, while from exactly 800 it only
// moves to 796. The first two bosses also have their y set to 200 on entry, so 150 becomes 200,
// whereas the last boss keeps its height and does not move in this frame.
TEST_F(EnemyTest, ABossBeyond800EntersAndOneAt800StaysPut) {
    const EntryCase cases[] = {
        {"first, parked", UpdateFrom<FirstBoss>, 1020, 200, 516, 200},
        {"first, just past 800", UpdateFrom<FirstBoss>, 800.5f, 150, 516, 200},
        {"first, exactly 800", UpdateFrom<FirstBoss>, 800, 150, 796, 150},
        {"second, parked", UpdateFrom<SecondBoss>, 1020, 200, 518, 200},
        {"second, exactly 800", UpdateFrom<SecondBoss>, 800, 150, 798, 150},
        {"last, parked", UpdateFrom<LastBoss>, 1020, 0, 140, 0},
        {"last keeps its height", UpdateFrom<LastBoss>, 900, 37, 140, 37},
        {"last, exactly 800", UpdateFrom<LastBoss>, 800, 37, 800, 37},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        Actor boss = c.update(c.x, c.y);
        EXPECT_EQ(boss.x, c.wantX);
        EXPECT_EQ(boss.y, c.wantY);
    }
}

// The parked boss of each controller: off screen, undrawn, with its full record.
template <class Boss>
void ExpectParked(RecordingKit& kit, Actor want, int firstCountdown) {
    // No ClearRecords here: the draw check at the end covers Load as well as Reset, and the
    // records of earlier calls in the same test too.
    Boss boss;
    boss.Load();
    boss.Reset();
    // First() below needs an actor, so an empty list ends this helper at once.
    ASSERT_EQ(boss.bossActors.Size(), 1u);
    EXPECT_TRUE(boss.bullets.Empty());
    const Actor& b = boss.bossActors.First();
    EXPECT_EQ(b.x, want.x);
    EXPECT_EQ(b.y, want.y);
    // Compares addresses: the actor must point at the image set inside this very boss object, not
    // at an equal one.
    EXPECT_EQ(b.images, &boss.bossImages);
    EXPECT_EQ(b.life, want.life);
    EXPECT_EQ(b.width, want.width);
    EXPECT_EQ(b.height, want.height);
    EXPECT_EQ(b.hitWidth, want.hitWidth);
    EXPECT_EQ(b.hitHeight, want.hitHeight);
    EXPECT_EQ(b.kind, 2);
    EXPECT_EQ(b.blink + b.timer + b.vx + b.vy + b.angle, 0);
    EXPECT_EQ(b.mover, want.mover);
    EXPECT_EQ(boss.phaseIndex, 0);
    EXPECT_EQ(boss.phaseCountdown, firstCountdown);
    EXPECT_TRUE(kit.draws.empty());
}

TEST_F(EnemyTest, ResetParksEachBossWithItsRecord) {
    // Fields left out of the initializer keep their defaults and are not compared through it;
    // images, kind and the zero fields are checked against fixed values in the helper.
    ExpectParked<FirstBoss>(kit,
                            Actor{.x = 1020,
                                  .y = 200,
                                  .life = 15,
                                  .width = 128,
                                  .height = 96,
                                  .hitWidth = 100,
                                  .hitHeight = 96,
                                  .mover = &TheMover<DrawMover>},
                            120);
    ExpectParked<SecondBoss>(kit,
                             Actor{.x = 1020,
                                   .y = 200,
                                   .life = 20,
                                   .width = 128,
                                   .height = 96,
                                   .hitWidth = 100,
                                   .hitHeight = 80,
                                   .mover = &TheMover<BDrawMover>},
                             60);
    ExpectParked<LastBoss>(kit,
                           Actor{.x = 1020,
                                 .y = 0,
                                 .life = 30,
                                 .width = 500,
                                 .height = 480,
                                 .hitWidth = 150,
                                 .hitHeight = 150,
                                 .mover = &TheMover<FDrawMover>},
                           120);
}

TEST_F(EnemyTest, HalfModeParksWithTheDoubledFirstRow) {
    // Set before Load, which doubles the durations; Reset then copies the row into the countdown,
    // 2 × 120 = 240.
    SetSpeeds(kFastDisplay);
    FirstBoss boss;
    boss.Load();
    boss.Reset();
    EXPECT_EQ(boss.phaseCountdown, 240);
}

}  // namespace
