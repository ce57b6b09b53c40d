// What the three boss controllers share: one row of a movement table and
// the member layout every boss controller has.
#pragma once

#include <array>

#include "actors/actor.h"

struct MovePhase {
    int duration;  // the row moves the actor duration + 1 times
    int stepX;     // pixels per frame
    int stepY;

    bool operator==(const MovePhase&) const = default;
};

inline constexpr int kBossPhaseCount = 12;
inline constexpr int kBossExtraImageCount = 5;

struct BossController {
    ActorList bossActors;  // first: the boss; special bullets behind it
    ActorList bullets;     // plain bullets
    ImageSetArray bossImages;
    ImageSetArray bulletImages;
    std::array<ImageSetArray, kBossExtraImageCount> extraImages;
    std::array<MovePhase, kBossPhaseCount> phases{};
    int phaseIndex = 0;
    int phaseCountdown = 0;
};
