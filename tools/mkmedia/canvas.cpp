/*
 * Mixes and scales colours, and copies pixels between canvases; the copies go through Get and Set,
 * so parts hanging off either canvas are clipped there rather than here.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace mkmedia {

Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto mix = [t](int p, int q) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(p) + (q - p) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

Rgb Scale(Rgb c, float k) {
    auto s = [k](int v) {
        // Clamping before the narrowing cast stops bright channels from wrapping: 200 at k 1.5
        // gives 300, stored as 255, not 44.
        return static_cast<std::uint8_t>(
            std::clamp(std::lround(static_cast<float>(v) * k), 0L, 255L));
    };
    return {s(c.r), s(c.g), s(c.b)};
}

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.Set(i, j, Get(x + i, y + j));
    return out;
}

void Canvas::Blit(const Canvas& src, int x, int y, bool keyed) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i) {
            Rgb c = src.Get(i, j);
            if (!keyed || c != kClear) Set(x + i, y + j, c);
        }
}

void Canvas::BlitWrapX(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i) {
            Rgb c = src.Get(i, j);
            if (c == kClear) continue;
            // C++ remainders keep the sign, so the width is added and reduced again: on a 100-wide
            // canvas column -3 becomes 97.
            int tx = ((x + i) % width_ + width_) % width_;
            Set(tx, y + j, c);
        }
}

}  // namespace mkmedia
