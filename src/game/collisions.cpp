// The collision sweep: enemy actors against the character and the shots,
// with the damage each side's kind calls for.
#include <array>
#include <utility>

#include "actors/hit_box.h"
#include "frame/sound_table.h"
#include "game/shoot_game.h"

namespace {

// What a contact does to one actor, by its kind.
struct DamageRule {
    bool destroyed;           // life = 0
    int lifeLoss;             // life -= lifeLoss
    int blink;                // red tint frames; 0 leaves the tint alone
    int ShootGame::*counter;  // game counter changed, or null
    int counterStep;
    bool startsInvulnerability;  // playerHitTimer = 0, playerHit = 1
    bool hitSound;
};

// Index = kind; kinds outside the table (3 is used) take no damage. Kind 0
// never reaches a pair test.
constexpr std::array<DamageRule, 3> kPlayerSideRules = {{
    {false, 0, 0, nullptr, 0, false, false},
    {true, 0, 0, nullptr, 0, false, false},
    {false, 1, 80, &ShootGame::lives, -1, true, true},
}};
constexpr std::array<DamageRule, 3> kEnemySideRules = {{
    {false, 0, 0, nullptr, 0, false, false},
    {true, 0, 0, &ShootGame::scoreTens, 1, false, false},
    {false, 1, 8, &ShootGame::bossHearts, -1, false, true},
}};

constexpr int kInvulnerableAdvances = 600;
constexpr int kSmallExplosion = 0;

const DamageRule* RuleFor(const std::array<DamageRule, 3>& rules, int kind) {
    if (kind < 1 || kind >= static_cast<int>(rules.size())) return nullptr;
    return &rules[kind];
}

bool Overlap(const Actor& e, const Actor& p) {
    const HitBox enemy = HitBoxOf(e);
    const HitBox mine = HitBoxOf(p);
    if (mine.left >= enemy.right) return false;
    if (enemy.left >= mine.right) return false;
    if (mine.top >= enemy.bottom) return false;
    if (enemy.top >= mine.bottom) return false;
    return true;
}

}  // namespace

void ShootGame::CollidePair(Actor& enemy, Actor& mine) {
    if (!Overlap(enemy, mine)) return;
    const std::array<std::pair<Actor*, const DamageRule*>, 2> hits = {{
        {&mine, RuleFor(kPlayerSideRules, mine.kind)},
        {&enemy, RuleFor(kEnemySideRules, enemy.kind)},
    }};
    for (const auto& [actor, rule] : hits) {
        if (rule == nullptr) continue;
        if (rule->destroyed) actor->life = 0;
        actor->life -= rule->lifeLoss;
        if (rule->blink != 0) actor->blink = rule->blink;
        if (rule->counter != nullptr) this->*(rule->counter) += rule->counterStep;
        if (rule->startsInvulnerability) {
            playerHitTimer = 0;
            playerHit = 1;
        }
        if (rule->hitSound) PlaySound(kSoundHit);
    }
    if (enemy.life == 0) explosions.Spawn(kSmallExplosion, enemy.x, enemy.y);
}

void ShootGame::AdvanceInvulnerability() {
    if (playerHit == 1) playerHitTimer += 1;
    if (playerHitTimer > kInvulnerableAdvances) playerHit = 0;
}

void ShootGame::CheckCollisions() {
    const std::array<ActorList*, 4> enemyLists = {&firstBoss.bossActors, &zakoArmy.actors,
                                                  &secondBoss.bossActors, &lastBoss.bossActors};
    for (ActorList* list : enemyLists) {
        for (Actor& enemy : *list) {
            // Tested once, before its pairs: an enemy destroyed by one shot
            // still meets the remaining shots of this sweep.
            if (enemy.life <= 0 || enemy.kind == 0) continue;
            if (playerHit == 0) {
                for (Actor& hero : player.heroList) CollidePair(enemy, hero);
            }
            AdvanceInvulnerability();
            for (Actor& shot : player.shotList) CollidePair(enemy, shot);
        }
    }

    // The stage's plain bullets meet only the character, and every one of
    // them is tested once the window was open at the start of the loop.
    const std::array<ActorList*, 3> bulletLists = {&firstBoss.bullets, &secondBoss.bullets,
                                                   &lastBoss.bullets};
    if (playerHit == 0 && stageIndex >= 0 && stageIndex < static_cast<int>(bulletLists.size())) {
        for (Actor& bullet : *bulletLists[stageIndex]) {
            for (Actor& hero : player.heroList) CollidePair(bullet, hero);
        }
    }
    AdvanceInvulnerability();
}
