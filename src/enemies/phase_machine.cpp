/*
 * Moves a leading actor through a looping table of rows and supplies the reset, entry and list
 * passes that the bosses share. The row index and countdown belong to the caller and carry the
 * state from frame to frame. The firing test reads the countdown as StepPhases leaves it.
 */
#include "enemies/phase_machine.h"

#include "frame/frame_clock.h"
#include "kit/kit.h"

namespace {
constexpr float kParkedBeyondX = 800;
constexpr int kFiringWindow = 25;
constexpr int kFiringEvery = 6;
}  // namespace

void RestartPhases(std::span<const MovePhase> phases, int& phaseIndex, int& phaseCountdown) {
    phaseIndex = 0;
    phaseCountdown = phases[0].duration;
}

void StepPhases(Actor& leader, std::span<const MovePhase> phases, int& phaseIndex,
                int& phaseCountdown) {
    const MovePhase& row = phases[static_cast<std::size_t>(phaseIndex)];
    leader.x += static_cast<float>(row.stepX);
    leader.y += static_cast<float>(row.stepY);
    // The move above also happens at countdown 0, which gives the extra step: a duration of 20
    // moves the actor 21 times.
    if (phaseCountdown > 0) {
        --phaseCountdown;
        return;
    }
    phaseIndex = (phaseIndex + 1) % static_cast<int>(phases.size());
    phaseCountdown = phases[static_cast<std::size_t>(phaseIndex)].duration;
}

// {120, -4, 0} becomes {240, -2, 0}: 482 pixels instead of 484. A second call would halve the
// steps again, so run it once per table.
void ApplyHalfModeRewrite(std::span<MovePhase> phases) {
    if (!IsHalfMode()) return;
    PrintDebugText("HarfMode");
    for (MovePhase& row : phases) {
        row.duration *= 2;
        row.stepX /= 2;
        row.stepY /= 2;
    }
}

void ResetBoss(BossController& boss, const Actor& parked) {
    boss.bossActors.Clear();
    Actor actor = parked;
    actor.images = &boss.bossImages;
    boss.bossActors.Append(actor);
    boss.bullets.Clear();
    RestartPhases(boss.phases, boss.phaseIndex, boss.phaseCountdown);
}

Actor& MoveBoss(BossController& boss, const BossEntry& entry) {
    Actor& leader = boss.bossActors.First();
    // Entry positions must be at most 800, or the boss would be put back here each frame.
    if (leader.x > kParkedBeyondX) {
        leader.x = entry.x;
        if (!entry.keepY) leader.y = entry.y;
    }
    StepPhases(leader, boss.phases, boss.phaseIndex, boss.phaseCountdown);
    return leader;
}

void PassBossLists(BossController& boss, float playerX, float playerY) {
    UpdateActors(boss.bossActors, playerX, playerY);
    UpdateActors(boss.bullets, playerX, playerY);
}

bool IsFiringCount(int phaseCountdown) {
    // A row of duration 20 never reaches 24, so it fires four times: at 18, 12, 6 and 0.
    return phaseCountdown < kFiringWindow && phaseCountdown % kFiringEvery == 0;
}
