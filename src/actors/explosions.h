// Explosion animations: small (enemy), medium (player), large (boss).
#pragma once

#include "actors/actor.h"

class Explosions {
  public:
    // Loads the three strips; throws -3 on the first that fails.
    void Load();
    // Plays the type's sound and appends one explosion with its top-left at (x, y).
    void Spawn(int type, float x, float y);
    // Draws every running explosion once and ages it; removes finished ones.
    void Update();

    ActorList explosionList;        // running explosions, oldest first
    ImageSetArray explosionImages;  // set 0 small, 1 medium, 2 large
};
