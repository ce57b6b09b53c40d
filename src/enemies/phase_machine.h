// The table-driven movement the three bosses and the zako leader share: a
// leading actor steps by the current row of a movement table, and each row
// moves it `duration` + 1 times before the next row (wrapping) takes over.
#pragma once

#include <span>

#include "actors/actor.h"
#include "enemies/boss_controller.h"

// Starts the table over at row 0 with that row's full countdown.
void RestartPhases(std::span<const MovePhase> phases, int& phaseIndex, int& phaseCountdown);

// Moves `leader` by the current row, then counts the row down; a row that has
// run out hands over to the next one (row 0 after the last).
void StepPhases(Actor& leader, std::span<const MovePhase> phases, int& phaseIndex,
                int& phaseCountdown);

// On fast displays the bosses take twice as many frames for every row at half
// the step, so their pace per second stays about the same. Prints "HarfMode"
// when it applies. Odd steps lose their half.
void ApplyHalfModeRewrite(std::span<MovePhase> phases);

// Where a parked boss comes on screen. A boss beyond x = 800 is parked.
struct BossEntry {
    float x;
    bool keepY;  // the last boss enters at its parked height
    float y;     // ignored when keepY
};

// Empties both lists, appends the boss (`parked`, pointed at the controller's
// own pictures) and restarts the table.
void ResetBoss(BossController& boss, const Actor& parked);

// The boss's share of a frame before its attacks: enter if parked, then step
// by the table. Returns the boss actor (the first of bossActors).
Actor& MoveBoss(BossController& boss, const BossEntry& entry);

// Moves, draws and prunes both lists, the boss's own first.
void PassBossLists(BossController& boss, float playerX, float playerY);

// Volleys fire on the last 25 frames of a row, every sixth: 24, 18, 12, 6, 0.
bool IsFiringCount(int phaseCountdown);

// The countdown on which the second and last boss try their special attack.
inline constexpr int kSpecialAttackCountdown = 60;
