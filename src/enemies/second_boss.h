// The boss of stage 2.
#pragma once

#include "enemies/boss_controller.h"

class SecondBoss : public BossController {
  public:
    SecondBoss();  // puts the movement table in place
    // Loads and cuts the images, applies the fast-display rewrite; throws -2.
    void Load();
    // Empties both lists, parks the boss, restarts the table.
    void Reset();
    // One frame: phase machine, attacks, then both lists' passes.
    void Update(float playerX, float playerY);
};
