/*
 * Paints an orb, a heart and a star onto a Canvas. Each hands Paint a bounding box and a function
 * that maps a pixel to a colour, or to none outside the shape. Inside, a brightness falling with
 * distance from a lit point goes to RampAt along with the pixel's position.
 */
#include "sprites.h"

#include <cmath>
#include <numbers>

namespace mkmedia {

void EnergyOrb(Canvas& c, float cx, float cy, float r, const Ramp& ramp, float phase) {
    Paint(c, static_cast<int>(cx - r - 1), static_cast<int>(cy - r - 1),
          static_cast<int>(cx + r + 1), static_cast<int>(cy + r + 1),
          [&](int x, int y) -> std::optional<Rgb> {
              float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
              float d = std::sqrt(dx * dx + dy * dy) / r;
              if (d > 1.0f) return std::nullopt;
              float a = std::atan2(dy, dx);
              // Three arms, twisted by the distance term. `phase` counts in cycles, so 0 and 1
              // look the same and an animation can loop over that range.
              float swirl = 0.08f * std::sin(a * 3.0f + phase * 6.2832f + d * 6.0f);
              float t = 1.0f - d * d + swirl;
              return RampAt(ramp, t * 1.1f, x, y);
          });
}

bool InHeart(float x, float y) {
    // (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0 with y pointing up.
    float yy = -y;
    float a = x * x + yy * yy - 1.0f;
    // The origin gives a = -1 and a result of -1, inside; (0, 1.2) gives a = 0.44 and about 0.085,
    // outside.
    return a * a * a - x * x * yy * yy * yy <= 0.0f;
}

void ShadedHeart(Canvas& c, float cx, float cy, float size, const Ramp& ramp) {
    Paint(c, static_cast<int>(cx - size * 1.3f), static_cast<int>(cy - size * 1.3f),
          static_cast<int>(cx + size * 1.3f), static_cast<int>(cy + size * 1.3f),
          [&](int x, int y) -> std::optional<Rgb> {
              float ux = (static_cast<float>(x) + 0.5f - cx) / size;
              float uy = (static_cast<float>(y) + 0.5f - cy) / size;
              // The curve reaches about 1.14 to either side, so the factor 1.15 makes the
              // half-width about `size`. Subtracting 0.1 moves the heart slightly down.
              if (!InHeart(ux * 1.15f, uy * 1.15f - 0.1f)) return std::nullopt;
              // Two lobes lit from the upper left.
              float lx = ux + 0.45f, ly = uy + 0.35f;
              float d = std::sqrt(lx * lx + ly * ly);
              return RampAt(ramp, 1.05f - d * 0.75f, x, y);
          });
}

void Star(Canvas& c, float cx, float cy, float r0, float r1, int points, float turn,
          const Ramp& ramp) {
    std::vector<Pt> poly;
    for (int i = 0; i < points * 2; ++i) {
        float a =
            turn + static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(points);
        // Even corners are the tips at r1, odd ones the notches at r0. Five points give ten
        // corners 36 degrees apart, and with `turn` 0 the first tip points straight up. The box
        // and shading use r1, so it must be the larger radius.
        float r = (i % 2 == 0) ? r1 : r0;
        poly.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    Paint(c, static_cast<int>(cx - r1 - 1), static_cast<int>(cy - r1 - 1),
          static_cast<int>(cx + r1 + 1), static_cast<int>(cy + r1 + 1),
          [&](int x, int y) -> std::optional<Rgb> {
              float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
              if (!InPolygon(poly, px, py)) return std::nullopt;
              float dx = px - cx, dy = py - cy;
              float d = std::sqrt(dx * dx + dy * dy) / r1;
              float side = (dx - dy) / r1 * 0.25f;  // lighter toward the upper right edge
              return RampAt(ramp, 1.0f - d * 0.8f + side, x, y);
          });
}

}  // namespace mkmedia
