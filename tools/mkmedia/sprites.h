// Small painted parts shared by several pictures.
#pragma once

#include "canvas.h"
#include "draw.h"

namespace mkmedia {

// A glowing energy ball: a bright core inside a ring of the ramp's darker tones.
void EnergyOrb(Canvas& c, float cx, float cy, float r, const Ramp& ramp, float phase);
// A heart shape of the given half-width, shaded like a ball.
void ShadedHeart(Canvas& c, float cx, float cy, float size, const Ramp& ramp);
bool InHeart(float x, float y);  // unit heart, centred near the origin, point down
// A spiky star with n points.
void Star(Canvas& c, float cx, float cy, float r0, float r1, int points, float turn,
          const Ramp& ramp);

}  // namespace mkmedia
