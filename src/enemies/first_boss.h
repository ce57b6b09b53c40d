// The boss of stage 1.
#pragma once

#include "enemies/boss_controller.h"

class FirstBoss : public BossController {
  public:
    FirstBoss();  // puts the movement table in place
    // Loads and cuts the images, applies the fast-display rewrite; throws -2.
    void Load();
    // Empties both lists, parks the boss, restarts the table.
    void Reset();
    // One frame: phase machine, attacks, then both lists' passes.
    void Update(float playerX, float playerY);
};
