// The small enemies of stages 1 and 2, released by a hidden leader.
#pragma once

#include <array>

#include "actors/actor.h"
#include "enemies/boss_controller.h"

inline constexpr int kZakoPhaseCount = 5;
inline constexpr int kZakoImageCount = 5;

class ZakoArmy {
  public:
    ZakoArmy();  // puts the leader's table in place
    // Loads the images; throws -2 on the first file that fails.
    void Load();
    // Empties the list, appends the leader, restarts the table.
    void Reset();
    // One frame: move the leader, maybe start small enemies, the list's pass.
    void Update(float playerX, float playerY);

    ActorList actors;  // first: the leader; then the small enemies
    ImageSetArray leaderImages;
    std::array<ImageSetArray, kZakoImageCount> zakoImages;
    std::array<MovePhase, kZakoPhaseCount> phases{};
    int phaseIndex = 0;
    int phaseCountdown = 0;

  private:
    void SpawnZako(const ImageSetArray& images, int y);
};
