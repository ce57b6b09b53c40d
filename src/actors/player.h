// The player's character and its shots.
#pragma once

#include "actors/actor.h"

class Player {
  public:
    // Loads the images; throws -1 on the first file that fails.
    void Load();
    // Replaces the character with a fresh one at (0, 200); shots fly on.
    void Reset();
    // One frame: input, move, clamp, draw, fire, cooldown, the shots' pass.
    void Update();

    ActorList heroList;  // exactly one actor after Reset: the character
    ActorList shotList;  // shots in flight, oldest first
    ImageSetArray heroImages;
    ImageSetArray fireImages;
    ImageSetArray iceImages;
    ImageSetArray thunderImages;
    int shotCooldown = 0;  // frames until the next shot; 0 = ready
};
