// Explosion strips: each frame a fireball that grows, cools and thins out.
#include <cmath>
#include <numbers>

#include "draw.h"
#include "images.h"
#include "rng.h"

namespace mkmedia {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// One frame of a blast in a cell of size `cell`; t runs 0 (flash) to 1 (last wisps).
void Blast(Canvas& c, int ox, int oy, int cell, float t, std::uint32_t seed) {
    const float half = static_cast<float>(cell) / 2.0f;
    const float radius = half * (0.35f + 0.6f * std::pow(t, 0.6f));
    const float heat = 1.0f - t;                             // white-hot to smoke
    const float density = 1.0f - std::pow(t, 1.6f) * 0.85f;  // thins out as it fades
    Paint(c, ox, oy, ox + cell - 1, oy + cell - 1, [&](int x, int y) -> std::optional<Rgb> {
        float px = static_cast<float>(x - ox) + 0.5f - half,
              py = static_cast<float>(y - oy) + 0.5f - half;
        float a = std::atan2(py, px);
        float r = std::sqrt(px * px + py * py);
        float ragged = 0.75f + 0.35f * TileNoise((a + kPi) * 8.0f, t * 6.0f, 1.0f, 50, seed);
        float edge = radius * ragged;
        if (r > edge) return std::nullopt;
        float inner = r / edge;
        // A hollow opens in the middle as the blast spends itself.
        if (t > 0.45f && inner < (t - 0.45f) * 1.3f) return std::nullopt;
        float grain = TileNoise(static_cast<float>(x), static_cast<float>(y), 3.0f, 4096, seed + 9);
        if (grain > density + 0.15f && inner > 0.3f) return std::nullopt;
        float tone = heat * (1.1f - inner * 0.7f) + (grain - 0.5f) * 0.2f;
        if (tone < 0.18f) return RampAt(pal::kEarth, 0.2f + tone * 2.0f, x, y);  // smoke
        return RampAt(pal::kFire, tone * 1.2f, x, y);
    });
    // Flying sparks.
    Rng rng(seed);
    for (int i = 0; i < cell / 4; ++i) {
        float a = rng.Unit() * 2.0f * kPi;
        float d = radius * (1.0f + 0.4f * rng.Unit()) + half * 0.3f * t;
        int x = ox + static_cast<int>(half + d * std::cos(a)),
            y = oy + static_cast<int>(half + d * std::sin(a));
        if (x < ox || y < oy || x >= ox + cell || y >= oy + cell || rng.Unit() > density) continue;
        c.Set(x, y, heat > 0.5f ? pal::kFire[4] : pal::kFire[2]);
    }
}

Canvas Strip(int cell, int frames, int across, std::uint32_t seed) {
    int rows = (frames + across - 1) / across;
    Canvas c(cell * across, cell * rows);
    for (int f = 0; f < frames; ++f) {
        float t = static_cast<float>(f) / static_cast<float>(frames - 1);
        Blast(c, (f % across) * cell, (f / across) * cell, cell, t,
              seed + static_cast<std::uint32_t>(f) * 31u);
    }
    return c;
}

}  // namespace

Canvas MakeSmallExplosion(Fonts&) {
    return Strip(32, 4, 4, 100);
}
Canvas MakeMediumExplosion(Fonts&) {
    return Strip(48, 4, 4, 200);
}
Canvas MakeLargeExplosion(Fonts&) {
    return Strip(96, 14, 8, 300);
}

}  // namespace mkmedia
