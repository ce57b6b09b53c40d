// The behaviours the mover classes share. Each one moves an actor, draws it
// once and marks it finished when it has left the screen; the classes in
// movers.cpp only pick which behaviour their actors follow.
#pragma once

struct Actor;

namespace behaviour {

// No motion (the owner moves the actor); red while `blink` counts down.
void DrawInPlace(Actor& actor);
// vx, vy in tenths of a pixel per frame.
void Straight(Actor& actor);
// Straight down / up at S[8], whatever the velocity fields hold.
void Drop(Actor& actor);
void Rise(Actor& actor);
// Flies `timer` frames with its own velocity, then rains from the top.
void Falling(Actor& actor);
// Rises under a constant pull until vy reaches 0, then falls at S[9].
void Parabola(Actor& actor);
// Re-aims at the target every 40 to 80 frames; drawn turned along its path.
void Chase(Actor& actor, float targetX, float targetY);
// Left at S[6].
void SweepLeft(Actor& actor);
// The fire shot: right at S[10].
void Laser(Actor& actor);
// The ice (climbing) and thunder (dropping) shots that widen at age 4 and 8.
void GrowingClimb(Actor& actor);
void GrowingDrop(Actor& actor);

}  // namespace behaviour
