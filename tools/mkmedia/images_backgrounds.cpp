// Stage backgrounds (tiling left to right) and the three boss-fight backdrops.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "draw.h"
#include "images.h"
#include "rng.h"

namespace mkmedia {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kW = 640, kH = 480;
// Night water: darker than the daytime blues so sprites stand out on it.
constexpr Ramp kSea{{{12, 24, 56}, {20, 40, 96}, {32, 72, 150}, {56, 110, 200}, {120, 170, 230}}};

// A vertical gradient through a list of colours, dithered.
struct Stop {
    // Stops are listed from top to bottom, because Gradient takes the first one at or below the
    // row it is colouring.
    float y;
    Rgb colour;
};
// The list must not be empty. Rows above the first stop or below the last take that stop's colour
// unchanged.
Rgb Gradient(const std::vector<Stop>& stops, float y, int x, int py) {
    if (y <= stops.front().y) return stops.front().colour;
    for (size_t i = 1; i < stops.size(); ++i)
        if (y <= stops[i].y) {
            float t = (y - stops[i - 1].y) / (stops[i].y - stops[i - 1].y);
            // Quantise to eight steps between stops, dithered, for a banded pixel look.
            float q = t * 8.0f;
            // With the stage 1 sky, row 221 lies between stops 170 and 290: t is 51/120 = 0.425
            // and q is 3.4. Pixels whose Bayer threshold is under 0.4 take step 4 and the others
            // step 3, so the two shades mingle.
            float step = std::floor(q) + ((q - std::floor(q)) > Bayer(x, py) ? 1.0f : 0.0f);
            return Mix(stops[i - 1].colour, stops[i].colour, step / 8.0f);
        }
    return stops.back().colour;
}

// A ridge line that repeats every 640 px: whole waves only.
float Ridge(float x, float base, const std::vector<std::pair<int, float>>& waves, float phase) {
    // y grows downward, so a positive wave lowers the crest. The phase is multiplied by k as well,
    // which slides the whole outline sideways without changing its shape.
    float h = base;
    for (auto [k, amp] : waves)
        h += amp *
             std::sin(2.0f * kPi * static_cast<float>(k) * x / kW + phase * static_cast<float>(k));
    return h;
}

void Stars(Canvas& c, int count, int maxY, std::uint64_t seed, Rgb bright, Rgb dim) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        int x = rng.Range(0, kW - 1), y = rng.Range(0, maxY);
        bool big = rng.Unit() < 0.12f;
        c.Set(x, y, big ? bright : dim);
        if (big) {
            // The side arms wrap round so that a star on the seam stays whole: at x 639 the right
            // arm lands on 0. Adding kW - 1 instead of subtracting 1 keeps the left arm from going
            // negative at x 0.
            c.Set((x + 1) % kW, y, dim);
            c.Set((x + kW - 1) % kW, y, dim);
            c.Set(x, y - 1, dim);
            c.Set(x, y + 1, dim);
        }
    }
}

// Soft clouds from tiling noise, lit from above.
void Clouds(Canvas& c, int y0, int y1, float cell, float cover, std::uint32_t seed,
            const Ramp& ramp) {
    // y is stretched by 2.2 before sampling, which makes the clouds wider than they are tall. y1
    // must differ from y0, as their difference is a divisor.
    Paint(c, 0, y0, kW - 1, y1, [&](int x, int y) -> std::optional<Rgb> {
        float fx = static_cast<float>(x), fy = static_cast<float>(y) * 2.2f;
        float n = TileFbm(fx, fy, cell, kW, seed, 4);
        float fall =
            1.0f - std::abs(static_cast<float>(y - y0) / static_cast<float>(y1 - y0) * 2.0f - 1.0f);
        // fall is 0 at y0 and y1 and 1 halfway, so clouds thin out toward the band's edges. With
        // cover 0.58, noise of 0.7 makes cloud in the middle (0.7) but not at the edge (0.42).
        float v = n * (0.6f + 0.4f * fall);
        if (v < cover) return std::nullopt;
        // A second sample, 6 noise units or about 2.7 rows higher, gives the light: where the
        // noise above is thinner, v - above grows and the pixel brightens, so upper edges catch
        // the light.
        float above = TileFbm(fx, fy - 6.0f, cell, kW, seed, 4);
        float lit = 0.35f + (v - above) * 6.0f + (v - cover) * 2.0f;
        return RampAt(ramp, std::max(0.3f, lit), x, y);
    });
}

// A band of ground under a ridge line, shaded by depth below the ridge.
void Range(Canvas& c, float base, const std::vector<std::pair<int, float>>& waves, float phase,
           const Ramp& ramp, float top, float bottom, bool rim = true) {
    // Everything from the ridge down to the bottom row is filled, so ranges have to be drawn from
    // the farthest to the nearest.
    Paint(c, 0, 0, kW - 1, kH - 1, [&](int x, int y) -> std::optional<Rgb> {
        float ridge = Ridge(static_cast<float>(x), base, waves, phase);
        float fy = static_cast<float>(y);
        if (fy < ridge) return std::nullopt;
        float depth = std::min(1.0f, (fy - ridge) / 90.0f);
        // A lit rim along the crest.
        if (rim && fy - ridge < 1.5f) return ramp[3];
        // The tone runs from top at the crest to bottom 90 px below and then stays there: with
        // 0.55 and 0.25, a pixel 45 px down gets 0.40.
        return RampAt(ramp, top + (bottom - top) * depth, x, y);
    });
}

void PineTree(Canvas& c, float x, float groundY, float height, const Ramp& ramp, float light) {
    // The tree is drawn three times, one picture width apart, so one that crosses an edge
    // continues on the other side: a tree at x 636 also appears at -4.
    for (float dx : {-static_cast<float>(kW), 0.0f, static_cast<float>(kW)}) {
        float tx = x + dx;
        // The trunk goes first so the foliage covers its top. At height 40 it starts 10 px above
        // groundY and is 12 px long, which sinks its foot 2 px.
        FillRect(c, static_cast<int>(tx) - 1, static_cast<int>(groundY - height * 0.25f), 3,
                 static_cast<int>(height * 0.3f), pal::kEarth[1]);
        for (int tier = 0; tier < 3; ++tier) {
            // At height 40 the tiers start 40, 31.2 and 22.4 px above the ground, with half-widths
            // 8.8, 12.8 and 16.8. Each is 16 px tall, so it overlaps the one before.
            float top = groundY - height + static_cast<float>(tier) * height * 0.22f;
            float w = height * (0.22f + 0.1f * static_cast<float>(tier));
            ShadePolygon(c,
                         {{tx, top}, {tx + w, top + height * 0.4f}, {tx - w, top + height * 0.4f}},
                         ramp, light, light * 0.2f);
        }
    }
}

}  // namespace

Canvas MakeStage1Background(Fonts&) {
    // Dusk over wooded hills. Everything repeats every 640 px across.
    Canvas c(kW, kH);
    const std::vector<Stop> sky = {
        {0, {14, 18, 48}}, {170, {44, 46, 112}}, {290, {150, 70, 104}}, {340, {236, 140, 100}}};
    Paint(c, 0, 0, kW - 1, kH - 1, [&](int x, int y) -> std::optional<Rgb> {
        return Gradient(sky, static_cast<float>(y), x, y);
    });
    // Stars go over the sky but under the clouds and hills, which then hide those behind them.
    Stars(c, 90, 150, 11, pal::kWhite, pal::kNight[4]);
    Clouds(c, 40, 200, 80.0f, 0.58f, 5, pal::kDusk);
    Range(c, 280.0f, {{2, 22.0f}, {3, 14.0f}, {7, 6.0f}}, 0.7f, pal::kNight, 0.55f, 0.25f);
    Range(c, 340.0f, {{3, 14.0f}, {5, 9.0f}, {11, 3.0f}}, 2.1f, pal::kGreen, 0.18f, 0.0f, false);
    // Both rows of trees draw from this one generator, so changing the number of far trees also
    // moves and resizes the near ones.
    Rng rng(42);
    for (int i = 0; i < 26; ++i) {
        float x = static_cast<float>(i) * (kW / 26.0f) + rng.Signed() * 8.0f;
        // The waves and phase must match the Range call above, or the trees would float over the
        // hill or sink into it. The jittered x may leave the picture, which is harmless here
        // because Ridge repeats.
        float ground = Ridge(x, 340.0f, {{3, 14.0f}, {5, 9.0f}, {11, 3.0f}}, 2.1f);
        PineTree(c, x, ground + 10.0f, 34.0f + rng.Unit() * 20.0f, pal::kGreen, 0.38f);
    }
    // The near hill and its trees come after the far trees so that they stand in front of them.
    Range(c, 420.0f, {{4, 10.0f}, {9, 4.0f}}, 0.3f, pal::kGreen, 0.1f, 0.0f, false);
    for (int i = 0; i < 18; ++i) {
        float x = static_cast<float>(i) * (kW / 18.0f) + rng.Signed() * 10.0f;
        float ground = Ridge(x, 420.0f, {{4, 10.0f}, {9, 4.0f}}, 0.3f);
        PineTree(c, x, ground + 14.0f, 50.0f + rng.Unit() * 24.0f, pal::kGreen, 0.28f);
    }
    return c;
}

Canvas MakeStage2Background(Fonts&) {
    // Night over the sea, drowned towers on the horizon. Repeats every 640 px.
    Canvas c(kW, kH);
    const std::vector<Stop> sky = {{0, {8, 16, 36}}, {200, {24, 56, 88}}, {300, {60, 104, 120}}};
    // The sky stops at row 300; the sea painted below fills the rest.
    Paint(c, 0, 0, kW - 1, 300, [&](int x, int y) -> std::optional<Rgb> {
        return Gradient(sky, static_cast<float>(y), x, y);
    });
    Stars(c, 120, 200, 23, pal::kWhite, pal::kIce[1]);
    // The moon, well inside the tile so the seam never cuts it.
    FillEllipse(c, 470.0f, 90.0f, 34.0f, 34.0f, pal::kIce[3]);
    ShadeEllipse(
        c, 470.0f, 90.0f, 32.0f, 32.0f,
        {{{150, 170, 170}, {190, 205, 200}, {220, 230, 220}, {240, 244, 232}, {252, 252, 244}}});
    Clouds(c, 120, 260, 64.0f, 0.6f, 8, pal::kNight);
    // Towers on the horizon.
    Rng rng(77);
    for (int i = 0; i < 7; ++i) {
        float x = static_cast<float>(i) * (kW / 7.0f) + rng.Signed() * 20.0f;
        float w = 10.0f + rng.Unit() * 14.0f, top = 300.0f - 30.0f - rng.Unit() * 60.0f;
        // Copies one picture width to either side keep a tower whole when it crosses the seam.
        for (float dx : {-static_cast<float>(kW), 0.0f, static_cast<float>(kW)}) {
            FillRect(c, static_cast<int>(x + dx), static_cast<int>(top), static_cast<int>(w),
                     static_cast<int>(300 - top), pal::kNight[1]);
            FillPolygon(c, {{x + dx - 2, top}, {x + dx + w / 2, top - 12}, {x + dx + w + 2, top}},
                        pal::kNight[1]);
            // The windows sit 10, 22 and 34 px below the top. On a tower 30 px tall the last falls
            // below the horizon, where the sea, painted later, covers it.
            for (int k = 0; k < 3; ++k)
                c.Set(static_cast<int>(x + dx + w / 2), static_cast<int>(top + 10 + k * 12),
                      pal::kGold[3]);
        }
    }
    // The sea: bands of waves that darken toward the viewer, with moonlight glints.
    Paint(c, 0, 300, kW - 1, kH - 1, [&](int x, int y) -> std::optional<Rgb> {
        float fy = static_cast<float>(y - 300);
        float fx = static_cast<float>(x);
        // Both waves make whole cycles across the width, 8 and 19, so the sea joins up at the
        // seam.
        float wave = std::sin(2.0f * kPi * 8.0f * fx / kW + fy * 0.35f) +
                     0.6f * std::sin(2.0f * kPi * 19.0f * fx / kW - fy * 0.2f);
        // The base tone falls from 0.5 at the horizon to about 0.15 in the bottom row.
        float base = 0.5f - fy / 180.0f * 0.35f;
        float tone = base + wave * 0.07f;
        // The glints keep to a path centred under the moon at x 470, which widens toward the
        // viewer: 40 px to each side at the horizon, 70 px a hundred rows lower.
        float glint = std::abs(fx - 470.0f) < 40.0f + fy * 0.3f
                          ? TileNoise(fx, fy * 3.0f, 4.0f, kW, 5)
                          : 0.0f;
        if (glint > 0.78f) return pal::kIce[4];
        return RampAt(kSea, tone, x, y);
    });
    FillRect(c, 0, 300, kW, 1, pal::kIce[2]);
    return c;
}

Canvas MakeStage1BossBackground(Fonts&) {
    // A blood-red sunset over jagged crags: the first boss's arena.
    Canvas c(kW, kH);
    const std::vector<Stop> sky = {
        {0, {40, 10, 30}}, {180, {120, 24, 40}}, {320, {220, 90, 50}}, {380, {252, 180, 90}}};
    Paint(c, 0, 0, kW - 1, kH - 1, [&](int x, int y) -> std::optional<Rgb> {
        return Gradient(sky, static_cast<float>(y), x, y);
    });
    // The sun, cut by bands of haze.
    Paint(c, 200, 200, 440, 380, [&](int x, int y) -> std::optional<Rgb> {
        float dx = static_cast<float>(x) - 320.0f, dy = static_cast<float>(y) - 330.0f;
        if (dx * dx + dy * dy > 90.0f * 90.0f) return std::nullopt;
        // Below row 280, six rows in every eighteen are left out, such as 288 to 293 and 306 to
        // 311, and the sky shows through as haze.
        if (y > 280 && (y / 6) % 3 == 0) return std::nullopt;
        return RampAt(pal::kFire, 0.9f - dy / 400.0f, x, y);
    });
    Clouds(c, 60, 230, 64.0f, 0.6f, 13, pal::kDusk);
    Range(c, 330.0f, {{2, 30.0f}, {5, 18.0f}, {13, 8.0f}}, 1.3f, pal::kEarth, 0.3f, 0.05f);
    // The nearer crags use darker tones than the ones behind, which keeps the two ranges apart.
    Range(c, 400.0f, {{3, 20.0f}, {7, 10.0f}, {17, 5.0f}}, 0.4f, pal::kEarth, 0.15f, 0.0f);
    return c;
}

Canvas MakeStage2BossBackground(Fonts&) {
    // A thunderstorm over a black sea: the second boss's arena.
    Canvas c(kW, kH);
    const std::vector<Stop> sky = {{0, {20, 16, 40}}, {240, {52, 44, 84}}, {340, {80, 72, 110}}};
    Paint(c, 0, 0, kW - 1, kH - 1, [&](int x, int y) -> std::optional<Rgb> {
        return Gradient(sky, static_cast<float>(y), x, y);
    });
    Clouds(c, 0, 220, 96.0f, 0.5f, 17, pal::kPurple);
    // Two forked bolts.
    Rng rng(99);
    for (float startX : {150.0f, 500.0f}) {
        float x = startX, y = 60.0f;
        // A bolt's last segment may run past row 340; the sea is painted afterwards and hides the
        // excess.
        while (y < 340.0f) {
            float nx = x + rng.Signed() * 22.0f, ny = y + 18.0f + rng.Unit() * 16.0f;
            // The wide violet line must come before the thin white one, which would otherwise be
            // buried instead of forming a bright core.
            ThickLine(c, x, y, nx, ny, 2.2f, pal::kPurple[3]);
            ThickLine(c, x, y, nx, ny, 0.8f, pal::kWhite);
            if (rng.Unit() < 0.25f)
                ThickLine(c, nx, ny, nx + rng.Signed() * 40.0f, ny + 30.0f, 0.7f, pal::kPurple[4]);
            x = nx, y = ny;
        }
    }
    // Sea.
    Paint(c, 0, 340, kW - 1, kH - 1, [&](int x, int y) -> std::optional<Rgb> {
        float fy = static_cast<float>(y - 340), fx = static_cast<float>(x);
        // Unlike the stage 2 sea, these waves don't make whole cycles over 640 px (the first makes
        // about 6.1), so the left and right edges don't join.
        float wave =
            std::sin(fx * 0.06f + fy * 0.4f) * 0.5f + std::sin(fx * 0.017f - fy * 0.25f) * 0.5f;
        return RampAt(pal::kNight, 0.5f - fy / 280.0f + wave * 0.1f, x, y);
    });
    // Rain.
    for (int i = 0; i < 500; ++i) {
        int x = rng.Range(0, kW - 1), y = rng.Range(0, kH - 1);
        // Each streak has the same slant, 3 px left for 9 px down, and is drawn last so that rain
        // falls in front of sky, bolts and sea.
        Line(c, x, y, x - 3, y + 9, pal::kSteel[2]);
    }
    return c;
}

Canvas MakeLastBossBackground(Fonts&) {
    // The void behind the last boss: deep space, a faint violet nebula drifting
    // across it and a dense field of stars. Kept dark so bullets stand out.
    Canvas c(kW, kH);
    Paint(c, 0, 0, kW - 1, kH - 1, [&](int x, int y) -> std::optional<Rgb> {
        float fx = static_cast<float>(x), fy = static_cast<float>(y);
        float n = TileFbm(fx, fy * 1.6f, 160.0f, kW, 31, 5);
        // A diagonal band where the nebula gathers.
        float band = std::exp(-std::pow((fy - 120.0f - fx * 0.45f) / 130.0f, 2.0f));
        // The band is centred on the line from row 120 at the left edge to about row 408 at the
        // right, and fades to 0.37 of its strength 130 rows away. Noise of 0.6 on that line gives
        // a tone of 0.4.
        float tone = (n - 0.35f) * 1.6f * band;
        // Noise under 0.35 makes the tone negative; the clamp holds such pixels at 0.05 on the
        // night ramp.
        if (tone < 0.12f) return RampAt(pal::kNight, 0.05f + std::max(0.0f, tone) * 2.0f, x, y);
        // Subtracting the threshold starts the violet at its darkest: a tone of 0.4 becomes 0.364
        // on this ramp.
        return RampAt(pal::kPurple, (tone - 0.12f) * 1.3f, x, y);
    });
    Stars(c, 320, kH - 1, 5, pal::kWhite, pal::kPurple[3]);
    // The seed has to differ from the first pass, or these 200 stars would land exactly on its
    // first 200.
    Stars(c, 200, kH - 1, 6, pal::kIce[3], pal::kNight[3]);
    return c;
}

}  // namespace mkmedia
