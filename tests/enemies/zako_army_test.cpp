/*
 * Runs the army frame by frame on scripted random numbers and checks the leader's path, the small
 * enemies released beside it and the order of the draws. The fixture loads and resets the army
 * before each test, which leaves one leader at the front of the actor list. Each Update moves the
 * leader through the phase table, may append small enemies at its new height and moves those once
 * in the same call; the tests recognise new ones by that first step.
 */
#include "enemies/zako_army.h"

#include <algorithm>
#include <vector>

#include "enemy_test_support.h"

namespace {

class ZakoArmyTest : public EnemyTest {
  protected:
    void SetUp() override {
        EnemyTest::SetUp();
        army.Load();
        army.Reset();
    }

    // Relies on the leader staying first in the list, with small enemies appended behind it.
    Actor& Leader() { return army.actors.First(); }

    // Which of zakoImages[1..3] the small enemies behind the leader show.
    std::vector<int> Kinds(const std::vector<Actor>& zakos) const {
        std::vector<int> kinds;
        for (const Actor& z : zakos) {
            for (int k = 1; k <= 3; ++k) {
                if (z.images == &army.zakoImages[static_cast<std::size_t>(k)]) kinds.push_back(k);
            }
        }
        return kinds;
    }

    // Small enemies that started in the last Update: they have moved once.
    std::vector<Actor> JustStarted() const {
        // Computed in double and then cast, so that it equals the stored x exactly; with a step of
        // 5.76 it is 614.24. A small enemy from an earlier frame has moved further and no longer
        // matches.
        const float firstX = static_cast<float>(620 - static_cast<double>(SpeedTable[6]));
        std::vector<Actor> out;
        for (auto it = std::next(army.actors.begin()); it != army.actors.end(); ++it) {
            if (it->x == firstX) out.push_back(*it);
        }
        return out;
    }

    ZakoArmy army;
};

TEST_F(ZakoArmyTest, ResetLeavesTheHiddenLeaderAlone) {
    ASSERT_EQ(army.actors.Size(), 1u);
    const Actor& leader = Leader();
    EXPECT_EQ(leader.x, 640);
    EXPECT_EQ(leader.y, 200);
    EXPECT_EQ(leader.images, &army.leaderImages);
    EXPECT_EQ(leader.life, 10);
    EXPECT_EQ(leader.kind, 0);
    EXPECT_EQ(leader.mover, &TheMover<ZDrawMover>);
    EXPECT_EQ(army.phaseIndex, 0);
    EXPECT_EQ(army.phaseCountdown, 40);
}

// Each row lasts its countdown plus one frame: 41 + 21 + 91 + 21 + 50 = 224. The leader climbs 41
// × 4 from 200 to 36, drops 91 × 4 to 400 and climbs 50 × 4 back to 200, so the cycles don't add
// up to a drift.
TEST_F(ZakoArmyTest, TheLeaderSweepsIn224FramesWithoutDrift) {
    kit.randomDefault = 1;  // no small enemies
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        float top = 1e9f, bottom = -1e9f;
        int frames = 0;
        // The end condition already holds before the first Update, so the test has to come after
        // the body. The limit of 1000 keeps a table that never comes round from hanging the run.
        do {
            army.Update(0, 0);
            ++frames;
            top = std::min(top, Leader().y);
            bottom = std::max(bottom, Leader().y);
        } while (!(army.phaseIndex == 0 && army.phaseCountdown == 40) && frames < 1000);
        EXPECT_EQ(frames, 224);
        EXPECT_EQ(top, 36);
        EXPECT_EQ(bottom, 400);
        EXPECT_EQ(Leader().x, 640);
        EXPECT_EQ(Leader().y, 200);
    }
    EXPECT_EQ(army.actors.Size(), 1u);
    // A first draw other than 0 ends the matter for that frame, so there is one draw of 30 per
    // frame and none of 20 or 10.
    EXPECT_EQ(kit.randomCalls, std::vector<int>(3 * 224, 30));
}

TEST_F(ZakoArmyTest, StartHeightsFollowTheLeaderAndZakoOneStaysHigh) {
    kit.randomDefault = 0;  // every chance comes up
    // y grows downward, so "lowest" is the smallest y, the one nearest the top of the screen.
    int lowest = 1000, highest = -1000, highestZakoOne = -1000;
    for (int frame = 0; frame < 224; ++frame) {
        army.Update(0, 0);
        const float leaderY = Leader().y;
        const std::vector<Actor> started = JustStarted();
        const std::vector<int> want =
            leaderY < 300 ? std::vector<int>{1, 2, 3} : std::vector<int>{2, 3};
        EXPECT_EQ(Kinds(started), want) << "frame " << frame << " leader y " << leaderY;
        for (const Actor& z : started) {
            const int y = static_cast<int>(z.y);
            EXPECT_EQ(y, Trunc(leaderY + 32));
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            if (z.images == &army.zakoImages[1]) highestZakoOne = std::max(highestZakoOne, y);
        }
    }
    // The leader's extremes of 36 and 400 plus the offset of 32. Zako 1 needs a leader above 300,
    // hence the bound of 332 below.
    EXPECT_EQ(lowest, 68);
    EXPECT_EQ(highest, 432);
    EXPECT_LT(highestZakoOne, 332);
}

struct DrawCase {
    const char* name;
    float leaderY;  // before the Update, which first moves it by row 0 (4 up)
    std::vector<int> values;
    std::vector<int> wantCalls;
    std::vector<int> wantKinds;
    int wantY;
};

// The draw of 30 is the gate: unless it gives 0, nothing more is drawn. Past it, zako 1 starts
// without a draw of its own if the leader is above 300, while zako 2 needs a 0 from the draw of 20
// and zako 3 a 0 from the draw of 10. Those two draws are made at either height.
TEST_F(ZakoArmyTest, RandomDrawsHappenOnlyWhereReachedAndInOrder) {
    const DrawCase cases[] = {
        {"no start this frame", 200, {7}, {30}, {}, 0},
        {"all three, high", 200, {0, 0, 0}, {30, 20, 10}, {1, 2, 3}, 228},
        {"zako 1 alone", 200, {0, 4, 9}, {30, 20, 10}, {1}, 228},
        {"zako 2 alone, low", 400, {0, 0, 1}, {30, 20, 10}, {2}, 428},
        {"zako 3 alone, low", 400, {0, 3, 0}, {30, 20, 10}, {3}, 428},
        {"exactly 300 is low", 304, {0, 1, 1}, {30, 20, 10}, {}, 0},
        {"just under 300", 303.5f, {0, 1, 1}, {30, 20, 10}, {1}, 331},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset returns the army to row 0, so the leader moves 4 up in the Update below: 303.5
        // becomes 299.5, which counts as high, and 299.5 + 32 is cut to 331. The height must be
        // set after Reset, which puts the leader back at 200.
        army.Reset();
        Leader().y = c.leaderY;
        kit.ClearRecords();
        kit.randomValues.assign(c.values.begin(), c.values.end());
        army.Update(0, 0);
        EXPECT_EQ(kit.randomCalls, c.wantCalls);
        const std::vector<Actor> started = JustStarted();
        EXPECT_EQ(Kinds(started), c.wantKinds);
        for (const Actor& z : started) EXPECT_EQ(z.y, c.wantY);
    }
}

TEST_F(ZakoArmyTest, ASmallEnemyIsFirstDrawnAt620MinusItsStep) {
    kit.ClearRecords();
    kit.randomValues = {0, 1, 1};
    army.Update(0, 0);
    ASSERT_EQ(army.actors.Size(), 2u);
    const Actor& z = *std::next(army.actors.begin());
    EXPECT_EQ(z.x, static_cast<float>(620 - static_cast<double>(SpeedTable[6])));
    EXPECT_EQ(z.y, 228);
    EXPECT_EQ(z.life, 1);
    EXPECT_EQ(z.width, 32);
    EXPECT_EQ(z.height, 32);
    EXPECT_EQ(z.hitWidth, 24);
    EXPECT_EQ(z.hitHeight, 24);
    EXPECT_EQ(z.kind, 1);
    EXPECT_EQ(z.mover, &TheMover<zakowideMover>);
    std::vector<RecordingKit::Draw> draws = kit.DrawsOf("media\\ザコ軍団動き.png");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].x, 614);  // 620 - 5.76
    EXPECT_EQ(draws[0].y, 228);
}

TEST_F(ZakoArmyTest, ResetRemovesEverySmallEnemyQuietly) {
    kit.randomDefault = 0;
    for (int i = 0; i < 50; ++i) army.Update(0, 0);
    ASSERT_GT(army.actors.Size(), 1u);
    // Cleared here so that the empty draws and sounds checked below speak for Reset alone, not for
    // the 50 frames before it.
    kit.ClearRecords();
    army.Reset();
    ASSERT_EQ(army.actors.Size(), 1u);
    EXPECT_EQ(Leader().x, 640);
    EXPECT_EQ(Leader().y, 200);
    EXPECT_EQ(army.phaseIndex, 0);
    EXPECT_EQ(army.phaseCountdown, 40);
    EXPECT_TRUE(kit.draws.empty());
    EXPECT_TRUE(kit.sounds.empty());
}

}  // namespace
