/*
 * Checks how ShootGame detects and applies contact between the player side (character and shots)
 * and the enemy side (small enemies, bosses and their bullets). Tests append hand-placed boxes to
 * the game's lists, run CheckCollisions as one sweep, then read back lives, score, explosions and
 * sound plays; the edge cases call CollidePair on a single pair instead. Because playerHit and
 * playerHitTimer carry over from one sweep to the next, loops that sweep several cases set
 * playerHit back to 0 and refill the lists first.
 */
#include <vector>

#include "game_fixture.h"

namespace {

// The kind decides what contact does to a box, as the tests below show: 0 is skipped, 1 is
// destroyed at once, 2 loses one life per hit, and 3 takes no damage. The hit box is centred in
// the drawn box, so a width of 48 with a hit width of 20 leaves 14 columns free on each side.
Actor Box(float x, float y, int w, int h, int hitW, int hitH, int kind, int life = 1) {
    Actor a;
    a.x = x;
    a.y = y;
    a.width = w;
    a.height = h;
    a.hitWidth = hitW;
    a.hitHeight = hitH;
    a.kind = kind;
    a.life = life;
    return a;
}

// The character as a new game places it: box 48 by 32, hit box 20 by 20.
Actor Character(float x = 0, float y = 200) {
    return Box(x, y, 48, 32, 20, 20, 2, 5);
}
// A small enemy: 32 by 32, hit 24 by 24, destroyed by any contact.
Actor Zako(float x, float y) {
    return Box(x, y, 32, 32, 24, 24, 1);
}
// A plain bullet that takes no damage.
Actor Bullet(float x, float y) {
    return Box(x, y, 32, 32, 20, 20, 3);
}
// The hit box is as tall as the picture but 14 columns narrower on each side: a boss at (300, 100)
// is hit in x 314..414, y 100..196.
Actor Boss(float x, float y, int life) {
    return Box(x, y, 128, 96, 100, 96, 2, life);
}
// The hit box is inset by 8 columns and 2 rows, so a shot at (280, 130) covers x 288..336, y
// 132..144. Kind 1 means one contact uses the shot up.
Actor FireShot(float x, float y) {
    return Box(x, y, 64, 16, 48, 12, 1);
}

class CollisionTest : public GameFixture {
  protected:
    // The base SetUp must run first, since it creates and loads the game whose counters are set
    // here. Stage index 0 makes the first boss's bullet list the one that is swept.
    void SetUp() override {
        GameFixture::SetUp();
        game->lives = 5;
        game->bossHearts = 15;
        game->stageIndex = 0;
        // Drops what loading recorded, so EffectPlays counts only sounds started by the test.
        kit().ClearRecords();
    }
    std::size_t Explosions() { return game->explosions.explosionList.Size(); }
};

// A one-hit box on the player side against a no-damage box: they touched
// exactly when the player-side box was destroyed.
bool Touch(ShootGame& game, Actor enemy, Actor mine) {
    // Both actors are copies, so the case table is left unchanged and every case starts with a
    // life of 1.
    game.CollidePair(enemy, mine);
    return mine.life == 0;
}

// An edge is the truncated position plus half the box, less or plus half the hit box, with halves
// taken as integers. For x 10.9, width 33 and hit width 20: 10.9 + 16 - 10 = 16.9, so left is 16.
// A real half of 16.5 would give 17 and fail the w33 cases. Right edges are exclusive, so boxes
// that share an edge do not touch.
TEST_F(CollisionTest, EdgesAreIntegerHalvesOfTruncatedSums) {
    const struct {
        const char* name;
        Actor enemy;
        Actor mine;
        bool touch;
    } cases[] = {
        // mine: x 0..20, y 0..20
        {"edge shared on the right", Box(20, 0, 20, 20, 20, 20, 3), Box(0, 0, 20, 20, 20, 20, 1),
         false},
        {"one column on the right", Box(19, 0, 20, 20, 20, 20, 3), Box(0, 0, 20, 20, 20, 20, 1),
         true},
        {"edge shared on the left", Box(-20, 0, 20, 20, 20, 20, 3), Box(0, 0, 20, 20, 20, 20, 1),
         false},
        {"one column on the left", Box(-19, 0, 20, 20, 20, 20, 3), Box(0, 0, 20, 20, 20, 20, 1),
         true},
        {"edge shared below", Box(0, 20, 20, 20, 20, 20, 3), Box(0, 0, 20, 20, 20, 20, 1), false},
        {"one row below", Box(0, 19, 20, 20, 20, 20, 3), Box(0, 0, 20, 20, 20, 20, 1), true},
        {"edge shared above", Box(0, -20, 20, 20, 20, 20, 3), Box(0, 0, 20, 20, 20, 20, 1), false},
        {"one row above", Box(0, -19, 20, 20, 20, 20, 3), Box(0, 0, 20, 20, 20, 20, 1), true},
        // 10.9 with width 32 or 33 and hit width 20: left 16, right 36.
        {"w32 right edge 36 shared", Box(36, 0, 8, 8, 8, 8, 3), Box(10.9f, 0, 32, 8, 20, 8, 1),
         false},
        {"w32 right edge reaches 35", Box(35, 0, 8, 8, 8, 8, 3), Box(10.9f, 0, 32, 8, 20, 8, 1),
         true},
        {"w32 left edge 16 shared", Box(8, 0, 8, 8, 8, 8, 3), Box(10.9f, 0, 32, 8, 20, 8, 1),
         false},
        {"w32 left edge from 16", Box(9, 0, 8, 8, 8, 8, 3), Box(10.9f, 0, 32, 8, 20, 8, 1), true},
        {"w33 right edge 36 shared", Box(36, 0, 8, 8, 8, 8, 3), Box(10.9f, 0, 33, 8, 20, 8, 1),
         false},
        {"w33 right edge reaches 35", Box(35, 0, 8, 8, 8, 8, 3), Box(10.9f, 0, 33, 8, 20, 8, 1),
         true},
        {"w33 left edge 16 shared", Box(8, 0, 8, 8, 8, 8, 3), Box(10.9f, 0, 33, 8, 20, 8, 1),
         false},
        {"w33 left edge from 16", Box(9, 0, 8, 8, 8, 8, 3), Box(10.9f, 0, 33, 8, 20, 8, 1), true},
        // Truncation toward zero: -0.5 gives column 0, not -1.
        {"negative x truncates up", Box(-20, 0, 20, 20, 20, 20, 3),
         Box(-0.5f, 0, 20, 20, 20, 20, 1), false},
        // The character at (0, 200): hit box x 14..34, y 206..226.
        {"character right edge 34", Box(34, 206, 8, 8, 8, 8, 3), Box(0, 200, 48, 32, 20, 20, 1),
         false},
        {"character right edge inside", Box(33, 206, 8, 8, 8, 8, 3), Box(0, 200, 48, 32, 20, 20, 1),
         true},
        {"character top edge 206", Box(14, 198, 8, 8, 8, 8, 3), Box(0, 200, 48, 32, 20, 20, 1),
         false},
        {"character bottom edge 226", Box(14, 226, 8, 8, 8, 8, 3), Box(0, 200, 48, 32, 20, 20, 1),
         false},
        {"character bottom row 225", Box(14, 218, 8, 8, 8, 8, 3), Box(0, 200, 48, 32, 20, 20, 1),
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Touch(*game, c.enemy, c.mine), c.touch) << c.name;
    }
}

// Both enemies overlap the character's hit box (x 14..34, y 206..226): the first covers x 14..38,
// the second x 16..40. The first hit sets playerHit, which shields the character from the second
// enemy within the same sweep.
TEST_F(CollisionTest, TwoEnemiesOnTheCharacterCostOneLife) {
    game->player.heroList.Append(Character());
    game->zakoArmy.actors.Append(Zako(10, 200));
    game->zakoArmy.actors.Append(Zako(12, 200));
    game->CheckCollisions();

    EXPECT_EQ(Hero().life, 4);
    EXPECT_EQ(Hero().blink, 80);
    // The character's own life and the game's lives are separate counts that a hit lowers
    // together.
    EXPECT_EQ(game->lives, 4);
    EXPECT_EQ(game->playerHit, 1);
    // Set to 0 by the hit, then advanced after each of the two enemies and once at the end.
    EXPECT_EQ(game->playerHitTimer, 3);
    EXPECT_EQ(EffectPlays(kSoundHit), 1);
    // The first enemy dies where it was and scores; the second was never tested.
    auto it = game->zakoArmy.actors.begin();
    EXPECT_EQ(it->life, 0);
    EXPECT_EQ((++it)->life, 1);
    EXPECT_EQ(game->scoreTens, 1);
    ASSERT_EQ(Explosions(), 1u);
    const Actor& boom = game->explosions.explosionList.First();
    EXPECT_EQ(boom.timer, 0);
    EXPECT_EQ(boom.x, 10);
    EXPECT_EQ(boom.y, 200);
}

// Unlike enemies, bullets in one sweep do not shield the character from each other: the second
// still costs a life although the first has already hit.
TEST_F(CollisionTest, TwoPlainBulletsCostTwoLives) {
    game->player.heroList.Append(Character());
    game->firstBoss.bullets.Append(Bullet(10, 200));
    game->firstBoss.bullets.Append(Bullet(12, 200));
    game->CheckCollisions();

    EXPECT_EQ(Hero().life, 3);
    EXPECT_EQ(game->lives, 3);
    EXPECT_EQ(EffectPlays(kSoundHit), 2);
    // Kind 3 takes no damage and flies on: no score, no explosion.
    for (const Actor& b : game->firstBoss.bullets) EXPECT_EQ(b.life, 1);
    EXPECT_EQ(game->scoreTens, 0);
    EXPECT_EQ(Explosions(), 0u);
}

// A kind 3 bullet survives its hit and still overlaps on the next sweeps, so only playerHit keeps
// the second and third sweep from costing lives: 5 goes to 4 and stays there.
TEST_F(CollisionTest, AKindThreeBulletCannotHitAgainWhileInvulnerable) {
    game->player.heroList.Append(Character());
    game->firstBoss.bullets.Append(Bullet(10, 200));
    game->CheckCollisions();
    game->CheckCollisions();
    game->CheckCollisions();
    EXPECT_EQ(game->lives, 4);
    EXPECT_EQ(game->firstBoss.bullets.First().life, 1);
}

// playerHit guards the character alone. The enemy overlaps both the character and the shot, yet
// only the shot and the enemy destroy each other, which still scores.
TEST_F(CollisionTest, ShotsAreTestedWhileTheCharacterIsInvulnerable) {
    game->player.heroList.Append(Character());
    game->playerHit = 1;
    game->zakoArmy.actors.Append(Zako(10, 200));
    game->player.shotList.Append(FireShot(0, 210));
    game->CheckCollisions();
    EXPECT_EQ(game->lives, 5);
    EXPECT_EQ(Hero().life, 5);
    EXPECT_EQ(game->zakoArmy.actors.First().life, 0);
    EXPECT_EQ(game->player.shotList.First().life, 0);
    EXPECT_EQ(game->scoreTens, 1);
}

// The enemy is hit in x 304..328 and the shots cover x 268..316 and 278..326, so both overlap. The
// enemy stays open to later shots in the same sweep after its life reaches 0, so each shot is used
// up and adds its own score, sound and explosion.
TEST_F(CollisionTest, ASmallEnemyHitByTwoShotsCountsTwice) {
    game->zakoArmy.actors.Append(Zako(300, 100));
    game->player.shotList.Append(FireShot(260, 110));
    game->player.shotList.Append(FireShot(270, 110));
    game->player.shotList.Append(FireShot(0, 400));  // elsewhere
    game->CheckCollisions();

    auto shot = game->player.shotList.begin();
    EXPECT_EQ((shot++)->life, 0);
    EXPECT_EQ((shot++)->life, 0);
    EXPECT_EQ(shot->life, 1);
    EXPECT_EQ(game->zakoArmy.actors.First().life, 0);
    EXPECT_EQ(game->scoreTens, 2);
    EXPECT_EQ(Explosions(), 2u);
    EXPECT_EQ(EffectPlays(kSoundSmallExplosion), 2);
}

// A hit on a boss takes one life and one of the shared bossHearts (15 to 14). Reaching 0 starts an
// explosion at the boss's position, but adds nothing to the score here.
TEST_F(CollisionTest, ABossAtLifeOne) {
    game->firstBoss.bossActors.Append(Boss(300, 100, 1));
    game->player.shotList.Append(FireShot(280, 130));
    game->CheckCollisions();

    const Actor& boss = game->firstBoss.bossActors.First();
    EXPECT_EQ(boss.life, 0);
    EXPECT_EQ(boss.blink, 8);
    EXPECT_EQ(game->bossHearts, 14);
    EXPECT_EQ(EffectPlays(kSoundHit), 1);
    EXPECT_EQ(game->scoreTens, 0);
    ASSERT_EQ(Explosions(), 1u);
    EXPECT_EQ(game->explosions.explosionList.First().x, 300);
    EXPECT_EQ(game->explosions.explosionList.First().y, 100);
}

// The second shot takes life from 0 to -1 and still costs a heart and plays the hit sound. The
// explosion belongs to the hit that brings life to exactly 0, so there is only one.
TEST_F(CollisionTest, ABossHitTwiceBelowZeroStartsOneExplosion) {
    game->firstBoss.bossActors.Append(Boss(300, 100, 1));
    game->player.shotList.Append(FireShot(280, 130));
    game->player.shotList.Append(FireShot(282, 130));
    game->CheckCollisions();
    EXPECT_EQ(game->firstBoss.bossActors.First().life, -1);
    EXPECT_EQ(game->bossHearts, 13);
    EXPECT_EQ(EffectPlays(kSoundHit), 2);
    EXPECT_EQ(Explosions(), 1u);
}

// Both enemies lie over the character and the shot, so a missing filter would show as a lost life,
// a used shot or a score.
TEST_F(CollisionTest, FinishedAndKindZeroEnemiesAreSkipped) {
    game->player.heroList.Append(Character());
    Actor dead = Zako(10, 200);
    dead.life = 0;
    Actor leader = Zako(10, 200);
    leader.kind = 0;
    game->zakoArmy.actors.Append(leader);
    game->zakoArmy.actors.Append(dead);
    game->player.shotList.Append(FireShot(0, 205));
    game->CheckCollisions();
    EXPECT_EQ(game->lives, 5);
    EXPECT_EQ(game->player.shotList.First().life, 1);
    EXPECT_EQ(game->scoreTens, 0);
    EXPECT_EQ(Explosions(), 0u);
}

// Each row compares two neighbours, and together they give the full order: first boss, small
// enemies, second boss, last boss.
TEST_F(CollisionTest, EnemyListsInTheirOrder) {
    // The first enemy to reach the character takes the one life; later lists
    // find it invulnerable.
    struct Order {
        const char* name;
        ActorList* earlier;
        ActorList* later;
    };
    const Order orders[] = {
        {"first boss list before zako", &game->firstBoss.bossActors, &game->zakoArmy.actors},
        {"zako before second boss list", &game->zakoArmy.actors, &game->secondBoss.bossActors},
        {"second boss list before last boss list", &game->secondBoss.bossActors,
         &game->lastBoss.bossActors},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        game->player.heroList.Clear();
        game->player.heroList.Append(Character());
        game->playerHit = 0;
        o.later->Clear();
        o.earlier->Clear();
        // The later list is filled first, so the result cannot come from the order of appending.
        // Kind 1 boxes go even into the boss lists, because a life of 0 then shows which enemy
        // made the contact.
        o.later->Append(Zako(10, 200));
        o.earlier->Append(Zako(10, 200));
        game->CheckCollisions();
        EXPECT_EQ(o.earlier->First().life, 0);
        EXPECT_EQ(o.later->First().life, 1);
        o.later->Clear();
        o.earlier->Clear();
    }
}

// The stage index selects one of the three bullet lists. The values -1 and 3 match none, so no
// bullet may hit there.
TEST_F(CollisionTest, PlainBulletsOfTheCurrentStageOnly) {
    const struct {
        int stageIndex;
        int livesLost;
    } cases[] = {{-1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 0}};
    for (const auto& c : cases) {
        for (int withBullet = 0; withBullet < 3; ++withBullet) {
            SCOPED_TRACE(testing::Message()
                         << "stageIndex " << c.stageIndex << " bullet in list " << withBullet);
            game->player.heroList.Clear();
            game->player.heroList.Append(Character());
            game->lives = 5;
            game->playerHit = 0;
            game->playerHitTimer = 0;
            game->stageIndex = c.stageIndex;
            ActorList* lists[] = {&game->firstBoss.bullets, &game->secondBoss.bullets,
                                  &game->lastBoss.bullets};
            for (ActorList* l : lists) l->Clear();
            lists[withBullet]->Append(Bullet(10, 200));
            game->CheckCollisions();
            // A life is lost only when the bullet sits in the list that the stage index selects;
            // the other pairings must leave all 5 lives.
            int expected = withBullet == c.stageIndex ? c.livesLost : 0;
            EXPECT_EQ(5 - game->lives, expected);
        }
    }
}

// The timer advances once per sweep and once more for each enemy that passes the filter, so more
// enemies end the protection sooner. The rows share one total: 600 sweeps by 1 step, 300 by 2 and
// 200 by 3.
TEST_F(CollisionTest, InvulnerabilityCountsSweepsAndFilteredEnemies) {
    const struct {
        int filtered;   // enemies far from the character that pass the filter
        int clearedIn;  // sweep after the hit whose end clears playerHit
    } cases[] = {{0, 600}, {1, 300}, {2, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filtered);
        game->player.heroList.Clear();
        game->player.heroList.Append(Character());
        game->zakoArmy.actors.Clear();
        // Never counted: a finished enemy and a kind-0 one.
        Actor dead = Zako(500, 0);
        dead.life = 0;
        game->zakoArmy.actors.Append(dead);
        Actor leader = Zako(500, 0);
        leader.kind = 0;
        game->zakoArmy.actors.Append(leader);
        // Placed far from the character so that these only advance the timer and never touch
        // anything.
        for (int i = 0; i < c.filtered; ++i) game->zakoArmy.actors.Append(Bullet(500, 0));
        game->firstBoss.bullets.Clear();
        // This bullet overlaps the character in every sweep and is never used up, so a life is
        // lost as soon as the protection ends.
        game->firstBoss.bullets.Append(Bullet(10, 200));
        game->lives = 5;
        game->playerHit = 0;
        game->playerHitTimer = 0;

        game->CheckCollisions();  // sweep k: the hit
        ASSERT_EQ(game->lives, 4);
        ASSERT_EQ(game->playerHit, 1);
        // Stops one sweep short of the clearing one, to pin the exact sweep in which playerHit
        // falls.
        for (int sweep = 1; sweep < c.clearedIn; ++sweep) game->CheckCollisions();
        EXPECT_EQ(game->playerHit, 1) << "still covered after sweep k + " << c.clearedIn - 1;
        game->CheckCollisions();
        EXPECT_EQ(game->playerHit, 0) << "open after sweep k + " << c.clearedIn;
        EXPECT_EQ(game->lives, 4);
        // The flag falls at the end of a sweep, after the bullet was tested, so the next hit comes
        // one sweep later.
        game->CheckCollisions();
        EXPECT_EQ(game->lives, 3) << "hit again in sweep k + " << c.clearedIn + 1;
    }
}

}  // namespace
