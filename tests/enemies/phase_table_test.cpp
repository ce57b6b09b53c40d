// The movement tables as the controllers hold them after Load, at 60 Hz and
// rewritten for half mode.
#include <array>

#include "enemies/first_boss.h"
#include "enemies/last_boss.h"
#include "enemies/second_boss.h"
#include "enemies/zako_army.h"
#include "enemy_test_support.h"

namespace {

using Table = std::array<MovePhase, kBossPhaseCount>;

// Builds a new Boss on each call, so a table that Load has rewritten for one display speed can't
// carry over into the next case.
template <class Boss>
Table LoadedTable() {
    Boss boss;
    boss.Load();
    return boss.phases;
}

// One display speed and the full table expected under it. The loader is stored as a pointer and
// called later, because the table depends on the speed in force when Load runs. The instantiations
// of LoadedTable share one signature, so the three bosses fit in one array.
struct TableCase {
    const char* name;
    float speed;
    Table (*load)();
    Table want;
};

TEST_F(EnemyTest, BossTablesAfterLoad) {
    // Each row is a countdown, a step in x and a step in y per frame. Half mode doubles the
    // countdown and halves the steps, so their product stays the same: 120 × -4 and 240 × -2 both
    // give -480. The last boss has zero steps, so just its countdowns change.
    const TableCase cases[] = {
        {"first, 60 Hz",
         kSixtyHz,
         LoadedTable<FirstBoss>,
         {{{120, -4, 0},
           {20, 0, 0},
           {120, 4, 0},
           {40, 0, -4},
           {120, -4, 0},
           {20, 0, 0},
           {120, 4, 0},
           {80, 0, 4},
           {120, -4, 0},
           {20, 0, 0},
           {120, 4, 0},
           {40, 0, -4}}}},
        {"first, half mode",
         kFastDisplay,
         LoadedTable<FirstBoss>,
         {{{240, -2, 0},
           {40, 0, 0},
           {240, 2, 0},
           {80, 0, -2},
           {240, -2, 0},
           {40, 0, 0},
           {240, 2, 0},
           {160, 0, 2},
           {240, -2, 0},
           {40, 0, 0},
           {240, 2, 0},
           {80, 0, -2}}}},
        {"second, 60 Hz",
         kSixtyHz,
         LoadedTable<SecondBoss>,
         {{{60, -2, 0},
           {100, 0, 0},
           {60, 2, 0},
           {40, 0, -4},
           {120, -2, 0},
           {100, 0, 0},
           {120, 2, 0},
           {80, 0, 4},
           {60, -2, 0},
           {100, 0, 0},
           {60, 2, 0},
           {40, 0, -4}}}},
        {"second, half mode",
         kFastDisplay,
         LoadedTable<SecondBoss>,
         {{{120, -1, 0},
           {200, 0, 0},
           {120, 1, 0},
           {80, 0, -2},
           {240, -1, 0},
           {200, 0, 0},
           {240, 1, 0},
           {160, 0, 2},
           {120, -1, 0},
           {200, 0, 0},
           {120, 1, 0},
           {80, 0, -2}}}},
        {"last, 60 Hz",
         kSixtyHz,
         LoadedTable<LastBoss>,
         {{{120, 0, 0},
           {100, 0, 0},
           {120, 0, 0},
           {40, 0, 0},
           {120, 0, 0},
           {100, 0, 0},
           {120, 0, 0},
           {80, 0, 0},
           {120, 0, 0},
           {100, 0, 0},
           {120, 0, 0},
           {40, 0, 0}}}},
        {"last, half mode",
         kFastDisplay,
         LoadedTable<LastBoss>,
         {{{240, 0, 0},
           {200, 0, 0},
           {240, 0, 0},
           {80, 0, 0},
           {240, 0, 0},
           {200, 0, 0},
           {240, 0, 0},
           {160, 0, 0},
           {240, 0, 0},
           {200, 0, 0},
           {240, 0, 0},
           {80, 0, 0}}}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The speed must be set before c.load(), or the boss would be loaded under the speed of
        // the previous case.
        SetSpeeds(c.speed);
        EXPECT_EQ(c.load(), c.want);
    }
}

TEST_F(EnemyTest, TheZakoTableIsNotRewrittenOnFastDisplays) {
    SetSpeeds(kFastDisplay);
    ZakoArmy army;
    army.Load();
    // Rewritten like a boss table, the first row would read {80, 0, -2} instead.
    const std::array<MovePhase, kZakoPhaseCount> want{
        {{40, 0, -4}, {20, 0, 0}, {90, 0, 4}, {20, 0, 0}, {49, 0, -4}}};
    EXPECT_EQ(army.phases, want);
    EXPECT_TRUE(kit.debugText.empty());
}

}  // namespace
