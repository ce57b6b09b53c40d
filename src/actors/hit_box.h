// An actor's hit box in whole pixels, exactly as the collision test computes
// it; the state dump shows the same numbers to programs that play the game.
#pragma once

#include "actors/actor.h"

// One hit-box edge: the half-extent is halved as an integer first, then the
// sum with the float coordinate is truncated toward zero. side -1: the low
// edge, 1: the high one.
inline int HitEdge(float position, int extent, int hitExtent, int side) {
    return static_cast<int>(position + (extent + side * hitExtent) / 2);
}

// Two boxes touch when each one's left is less than the other's right and
// each one's top less than the other's bottom.
struct HitBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

inline HitBox HitBoxOf(const Actor& a) {
    return {HitEdge(a.x, a.width, a.hitWidth, -1), HitEdge(a.y, a.height, a.hitHeight, -1),
            HitEdge(a.x, a.width, a.hitWidth, 1), HitEdge(a.y, a.height, a.hitHeight, 1)};
}
