// Drawing primitives on a Canvas: shapes, shaded volumes, dithering, outlines.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "canvas.h"

namespace mkmedia {

struct Pt {
    float x, y;
};

// Ordered 4x4 dither threshold in [0, 1).
float Bayer(int x, int y);
// Picks a ramp entry for a tone t in [0, 1], dithered between neighbours.
Rgb RampAt(const Ramp& ramp, float t, int x, int y);

// Paints every pixel of the box for which the shader returns a colour.
using Shader = std::function<std::optional<Rgb>(int x, int y)>;
void Paint(Canvas& c, int x0, int y0, int x1, int y1, const Shader& shader);

void FillRect(Canvas& c, int x, int y, int w, int h, Rgb col);
void Line(Canvas& c, int x0, int y0, int x1, int y1, Rgb col);
void ThickLine(Canvas& c, float x0, float y0, float x1, float y1, float radius, Rgb col);
void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgb col);
void Ring(Canvas& c, float cx, float cy, float r0, float r1, Rgb col);
bool InPolygon(const std::vector<Pt>& poly, float x, float y);
void FillPolygon(Canvas& c, const std::vector<Pt>& poly, Rgb col);

// A lit ball: the tone falls off from a light at the upper left.
void ShadeEllipse(Canvas& c, float cx, float cy, float rx, float ry, const Ramp& ramp,
                  float bias = 0.0f);
// A polygon shaded top-light to bottom-dark across its own height.
void ShadePolygon(Canvas& c, const std::vector<Pt>& poly, const Ramp& ramp, float top = 0.9f,
                  float bottom = 0.15f);

// Rings every non-clear shape with one pixel of ink, on the clear pixels around it.
void Outline(Canvas& c, Rgb ink);
// Mirrors the picture left to right.
Canvas MirrorX(const Canvas& src);
// Each pixel becomes a k by k block.
Canvas Enlarged(const Canvas& src, int k);
// Turns a picture a quarter turn clockwise.
Canvas RotateQuarter(const Canvas& src);

// Value noise that repeats every `period` pixels across x, smoothly interpolated.
float TileNoise(float x, float y, float cell, int period, std::uint32_t seed);
// Several octaves of TileNoise, in [0, 1].
float TileFbm(float x, float y, float cell, int period, std::uint32_t seed, int octaves);

}  // namespace mkmedia
