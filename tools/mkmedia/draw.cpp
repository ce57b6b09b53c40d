/*
 * Rasterises shapes onto a Canvas, transforms whole pictures and computes tiling noise. Ellipses,
 * rings, polygons and thick lines share one path: a bounding box goes to Paint, which clips it and
 * asks a shader about each pixel, and the shader tests the pixel's centre, hence the 0.5 offsets.
 * The shaded shapes also compute a tone, which RampAt turns into a palette entry by dithering on
 * canvas position.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>

#include "rng.h"

namespace mkmedia {

float Bayer(int x, int y) {
    static constexpr int kMatrix[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The half step puts thresholds between 1/32 and 31/32, so a tone exactly on a ramp entry is
    // never dithered. Masking with 3 also works for negative coordinates.
    return (static_cast<float>(kMatrix[y & 3][x & 3]) + 0.5f) / 16.0f;
}

Rgb RampAt(const Ramp& ramp, float t, int x, int y) {
    // With five entries, t = 0.6 gives v = 2.4: the fraction 0.4 beats 6 of the 16 thresholds, so
    // 6 pixels in 16 take ramp[3] and the rest ramp[2].
    float v = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(ramp.size() - 1);
    int i = static_cast<int>(v);
    // At t = 1 there is no entry i + 1 to blend towards.
    if (i >= static_cast<int>(ramp.size()) - 1) return ramp.back();
    return (v - static_cast<float>(i)) > Bayer(x, y) ? ramp[i + 1] : ramp[i];
}

// Both corners are inclusive. A pixel whose shader returns nothing keeps its old colour, and a box
// wholly off the canvas runs no shader.
void Paint(Canvas& c, int x0, int y0, int x1, int y1, const Shader& shader) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, c.Width() - 1);
    y1 = std::min(y1, c.Height() - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (auto col = shader(x, y)) c.Set(x, y, *col);
}

void FillRect(Canvas& c, int x, int y, int w, int h, Rgb col) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) c.Set(i, j, col);
}

// Bresenham's line, with dy kept negative so that one error term serves every slope. Both end
// points are drawn, and equal ends give a single pixel.
void Line(Canvas& c, int x0, int y0, int x1, int y1, Rgb col) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        c.Set(x0, y0, col);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the same e2, so one pass can step diagonally: from (0, 0) to (2, 1) the
        // pixels are (0, 0), (1, 1), (2, 1).
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void ThickLine(Canvas& c, float x0, float y0, float x1, float y1, float radius, Rgb col) {
    float dx = x1 - x0, dy = y1 - y0;
    // The floor avoids dividing by zero when the ends coincide; the result is then a disc.
    float len2 = std::max(dx * dx + dy * dy, 1e-6f);
    int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - radius));
    int by0 = static_cast<int>(std::floor(std::min(y0, y1) - radius));
    int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + radius));
    int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + radius));
    Paint(c, bx0, by0, bx1, by1, [&](int x, int y) -> std::optional<Rgb> {
        float px = static_cast<float>(x) + 0.5f - x0, py = static_cast<float>(y) + 0.5f - y0;
        // t locates the nearest point on the segment; clamping it to the ends gives the line round
        // caps.
        float t = std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f);
        float ex = px - t * dx, ey = py - t * dy;
        if (ex * ex + ey * ey <= radius * radius) return col;
        return std::nullopt;
    });
}

// Scales the offset so the ellipse becomes a unit circle; rx and ry must not be zero.
static bool InEllipse(float cx, float cy, float rx, float ry, int x, int y) {
    float nx = (static_cast<float>(x) + 0.5f - cx) / rx;
    float ny = (static_cast<float>(y) + 0.5f - cy) / ry;
    return nx * nx + ny * ny <= 1.0f;
}

void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgb col) {
    // The extra pixel on each side makes up for the casts truncating; InEllipse decides the real
    // edge.
    Paint(c, static_cast<int>(cx - rx - 1), static_cast<int>(cy - ry - 1),
          static_cast<int>(cx + rx + 1), static_cast<int>(cy + ry + 1),
          [&](int x, int y) -> std::optional<Rgb> {
              if (InEllipse(cx, cy, rx, ry, x, y)) return col;
              return std::nullopt;
          });
}

void Ring(Canvas& c, float cx, float cy, float r0, float r1, Rgb col) {
    Paint(c, static_cast<int>(cx - r1 - 1), static_cast<int>(cy - r1 - 1),
          static_cast<int>(cx + r1 + 1), static_cast<int>(cy + r1 + 1),
          [&](int x, int y) -> std::optional<Rgb> {
              float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
              float d2 = dx * dx + dy * dy;
              if (d2 >= r0 * r0 && d2 <= r1 * r1) return col;
              return std::nullopt;
          });
}

// Even-odd rule: each edge crossed by a ray going right from the point flips the answer. j trails
// i and starts at the last point, which closes the polygon; an empty one returns false.
bool InPolygon(const std::vector<Pt>& poly, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt& a = poly[i];
        const Pt& b = poly[j];
        // The first test also rejects horizontal edges, so the division never sees b.y equal to
        // a.y.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

struct Box {
    int x0, y0, x1, y1;
};

// Needs at least one point, and rounds outwards so no covered pixel is missed.
static Box Bounds(const std::vector<Pt>& poly) {
    float x0 = poly[0].x, y0 = poly[0].y, x1 = x0, y1 = y0;
    for (const Pt& p : poly) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
            static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
}

void FillPolygon(Canvas& c, const std::vector<Pt>& poly, Rgb col) {
    Box b = Bounds(poly);
    Paint(c, b.x0, b.y0, b.x1, b.y1, [&](int x, int y) -> std::optional<Rgb> {
        if (InPolygon(poly, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) return col;
        return std::nullopt;
    });
}

void ShadeEllipse(Canvas& c, float cx, float cy, float rx, float ry, const Ramp& ramp, float bias) {
    // Light from the upper left, a little in front.
    const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
    Paint(c, static_cast<int>(cx - rx - 1), static_cast<int>(cy - ry - 1),
          static_cast<int>(cx + rx + 1), static_cast<int>(cy + ry + 1),
          [&](int x, int y) -> std::optional<Rgb> {
              float nx = (static_cast<float>(x) + 0.5f - cx) / rx;
              float ny = (static_cast<float>(y) + 0.5f - cy) / ry;
              float d = nx * nx + ny * ny;
              if (d > 1.0f) return std::nullopt;
              // Height of a unit sphere above this point; the d > 1 exit must come first, or the
              // root would be of a negative number.
              float nz = std::sqrt(1.0f - d);
              float lit = std::max(0.0f, nx * lx + ny * ly + nz * lz);
              // At the centre lit is 0.70, so the tone is 0.1 + 0.85 * 0.70 = 0.695 before bias.
              return RampAt(ramp, 0.1f + 0.85f * lit + bias, x, y);
          });
}

void ShadePolygon(Canvas& c, const std::vector<Pt>& poly, const Ramp& ramp, float top,
                  float bottom) {
    Box b = Bounds(poly);
    // At least 1, so a flat polygon does not divide by zero.
    float h = std::max(1.0f, static_cast<float>(b.y1 - b.y0));
    Paint(c, b.x0, b.y0, b.x1, b.y1, [&](int x, int y) -> std::optional<Rgb> {
        if (!InPolygon(poly, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
            return std::nullopt;
        float t = static_cast<float>(y - b.y0) / h;
        return RampAt(ramp, top + (bottom - top) * t, x, y);
    });
}

void Outline(Canvas& c, Rgb ink) {
    // Neighbours are read from a copy; otherwise fresh ink would count as shape and spread right
    // and down. Repeated calls with a non-clear ink each widen the outline by one pixel.
    Canvas src = c;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            if (!src.IsClear(x, y)) continue;
            bool edge = !src.IsClear(x - 1, y) || !src.IsClear(x + 1, y) ||
                        !src.IsClear(x, y - 1) || !src.IsClear(x, y + 1);
            if (edge) c.Set(x, y, ink);
        }
}

Canvas MirrorX(const Canvas& src) {
    Canvas out(src.Width(), src.Height());
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) out.Set(src.Width() - 1 - x, y, src.Get(x, y));
    return out;
}

Canvas Enlarged(const Canvas& src, int k) {
    Canvas out(src.Width() * k, src.Height() * k);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) out.Set(x, y, src.Get(x / k, y / k));
    return out;
}

Canvas RotateQuarter(const Canvas& src) {
    Canvas out(src.Height(), src.Width());
    // The top source row becomes the right-hand column: in a 3x2 picture, (0, 0) moves to (1, 0)
    // of a 2x3 one.
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) out.Set(src.Height() - 1 - y, x, src.Get(x, y));
    return out;
}

float TileNoise(float x, float y, float cell, int period, std::uint32_t seed) {
    float fx = x / cell, fy = y / cell;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    // Smoothstep flattens the slope at lattice points, hiding creases between cells.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // The repeat is exact when cell divides period: period 64 with cell 16 gives 4 columns, and
    // column 4 reads column 0 again. Rows do not wrap.
    int cells = std::max(1, static_cast<int>(std::lround(static_cast<float>(period) / cell)));
    auto at = [&](int i, int j) { return HashUnit(((i % cells) + cells) % cells, j, seed); };
    float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float TileFbm(float x, float y, float cell, int period, std::uint32_t seed, int octaves) {
    float sum = 0, norm = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        // A separate seed per octave keeps the layers from reusing the same lattice values.
        sum += amp * TileNoise(x, y, cell, period, seed + static_cast<std::uint32_t>(o) * 101u);
        norm += amp;
        amp *= 0.5f;
        cell *= 0.5f;
    }
    // Dividing by the summed weights, 1.75 for three octaves, keeps the range of a single layer;
    // octaves must be at least 1.
    return sum / norm;
}

}  // namespace mkmedia
