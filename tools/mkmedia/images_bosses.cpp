// The three bosses: two that fit a 128x96 box, and the last one that fills 500x480.
#include <cmath>
#include <numbers>
#include <vector>

#include "draw.h"
#include "images.h"
#include "rng.h"
#include "sprites.h"

namespace mkmedia {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Plate seams across a hull, only inside the hull's outline.
void PlateLines(Canvas& c, const std::vector<Pt>& hull, int x0, int x1, int step, Rgb seam) {
    for (int x = x0; x <= x1; x += step)
        for (int y = 0; y < c.Height(); ++y)
            if (InPolygon(hull, static_cast<float>(x) + 0.5f, static_cast<float>(y) - 1.5f) &&
                InPolygon(hull, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 2.5f))
                c.Set(x, y, seam);
}

}  // namespace

Canvas MakeFirstBoss(Fonts&) {
    // An armoured war-shark facing left, inside the top 96 rows. Its bullets
    // leave 32 px below its top at its left edge, so the jaw cannon sits there.
    Canvas c(128, 128);
    // Dorsal and belly fins behind the hull.
    ShadePolygon(c, {{58, 20}, {92, 4}, {100, 6}, {90, 24}}, pal::kRed, 0.9f, 0.3f);
    ShadePolygon(c, {{62, 70}, {96, 90}, {102, 86}, {88, 66}}, pal::kRed, 0.5f, 0.1f);
    // Tail fins.
    ShadePolygon(c, {{104, 40}, {126, 14}, {122, 44}}, pal::kRed, 0.9f, 0.4f);
    ShadePolygon(c, {{104, 52}, {126, 80}, {122, 50}}, pal::kRed, 0.5f, 0.1f);
    // Hull.
    const std::vector<Pt> hull = {{4, 40},   {22, 24}, {60, 18}, {96, 26}, {112, 40},
                                  {112, 54}, {96, 66}, {60, 74}, {22, 70}, {6, 58}};
    ShadePolygon(c, hull, pal::kSteel, 1.0f, 0.05f);
    // Lighter belly plate.
    ShadePolygon(c, {{14, 58}, {40, 64}, {80, 64}, {100, 58}, {90, 68}, {60, 73}, {24, 69}},
                 pal::kSteel, 0.85f, 0.6f);
    PlateLines(c, hull, 36, 100, 16, pal::kSteel[0]);
    // Jaw cannon at the left edge, centred 48 px down.
    ShadePolygon(c, {{0, 42}, {22, 42}, {22, 54}, {0, 54}}, pal::kSteel, 0.6f, 0.1f);
    FillRect(c, 0, 45, 3, 6, pal::kFire[2]);
    FillRect(c, 1, 46, 2, 4, pal::kFire[4]);
    // Teeth over and under the cannon.
    for (int i = 0; i < 4; ++i) {
        float x = 6.0f + static_cast<float>(i) * 5.0f;
        FillPolygon(c, {{x, 40}, {x + 4, 40}, {x + 2, 44}}, pal::kWhite);
        FillPolygon(c, {{x, 57}, {x + 4, 57}, {x + 2, 53}}, pal::kWhite);
    }
    // Eye and cockpit.
    ShadeEllipse(c, 30.0f, 33.0f, 6.0f, 5.0f, pal::kGold);
    FillRect(c, 27, 32, 4, 3, pal::kRed[1]);
    ShadeEllipse(c, 66.0f, 26.0f, 12.0f, 6.0f, pal::kIce);
    // Gill vents.
    for (int i = 0; i < 3; ++i) Line(c, 44 + i * 5, 36, 41 + i * 5, 52, pal::kRed[1]);
    // Engine glow at the tail.
    FillEllipse(c, 114.0f, 47.0f, 3.0f, 6.0f, pal::kFire[3]);
    Outline(c, pal::kInk);
    return c;
}

Canvas MakeSecondBoss(Fonts&) {
    // A horned beetle fortress in the top 96 rows; its special bullets start
    // 64 px right of its left edge and 32 px below its top, from the core.
    Canvas c(128, 128);
    // Legs and claws reaching left.
    ThickLine(c, 40, 60, 12, 78, 3.0f, pal::kPurple[1]);
    ThickLine(c, 12, 78, 4, 66, 2.5f, pal::kPurple[2]);
    ThickLine(c, 40, 34, 12, 18, 3.0f, pal::kPurple[1]);
    ThickLine(c, 12, 18, 4, 30, 2.5f, pal::kPurple[2]);
    for (int i = 0; i < 3; ++i)
        ThickLine(c, 60.0f + i * 16.0f, 74, 54.0f + i * 18.0f, 92, 2.0f, pal::kPurple[1]);
    // Shell.
    ShadeEllipse(c, 72.0f, 46.0f, 50.0f, 32.0f, pal::kPurple);
    // Shell seam and armour ridges.
    Paint(c, 22, 14, 122, 78, [&](int x, int y) -> std::optional<Rgb> {
        float nx = (static_cast<float>(x) - 72.0f) / 50.0f,
              ny = (static_cast<float>(y) - 46.0f) / 32.0f;
        float d = nx * nx + ny * ny;
        if (d > 1.0f) return std::nullopt;
        if (std::abs(d - 0.62f) < 0.04f) return pal::kPurple[0];
        if (std::abs(ny + 0.05f * std::sin(nx * 9.0f)) < 0.035f && nx > 0.1f)
            return pal::kPurple[0];
        return std::nullopt;
    });
    // Horn pointing left.
    ShadePolygon(c, {{2, 44}, {30, 36}, {36, 48}, {30, 54}}, pal::kGold, 1.0f, 0.3f);
    // The glowing core the special bullets come from.
    Ring(c, 76.0f, 40.0f, 11.0f, 14.0f, pal::kGold[1]);
    EnergyOrb(c, 76.0f, 40.0f, 11.0f, pal::kIce, 0.2f);
    // Small eyes.
    for (int i = 0; i < 3; ++i) {
        FillRect(c, 38 + i * 7, 42 + (i % 2) * 3, 3, 3, pal::kRed[3]);
        c.Set(38 + i * 7, 42 + (i % 2) * 3, pal::kWhite);
    }
    // Spikes along the back.
    for (int i = 0; i < 5; ++i) {
        float x = 52.0f + static_cast<float>(i) * 13.0f;
        float top =
            46.0f -
            32.0f * std::sqrt(std::max(0.0f, 1.0f - ((x - 72.0f) / 50.0f) * ((x - 72.0f) / 50.0f)));
        ShadePolygon(c, {{x - 4, top + 3}, {x + 2, top - 9}, {x + 4, top + 3}}, pal::kSteel, 1.0f,
                     0.4f);
    }
    Outline(c, pal::kInk);
    return c;
}

Canvas MakeLastBoss(Fonts&) {
    // A fortress of flesh and bone around a beating heart. It stands at x 140
    // and its hit box is the central 150x150, so the heart is there.
    const int w = 500, h = 480;
    const float cx = 250.0f, cy = 240.0f;
    Canvas c(w, h);
    // The body: a lumpy mass, open at the corners so the sky shows through.
    Paint(c, 0, 0, w - 1, h - 1, [&](int x, int y) -> std::optional<Rgb> {
        float px = static_cast<float>(x) + 0.5f - cx, py = static_cast<float>(y) + 0.5f - cy;
        float a = std::atan2(py, px);
        float r = std::sqrt(px * px + py * py);
        float edge = 215.0f + 28.0f * std::sin(a * 5.0f + 0.6f) + 14.0f * std::sin(a * 11.0f) +
                     18.0f * TileNoise(a * 40.0f + 200.0f, 0.0f, 9.0f, 251, 3);
        if (r > edge) return std::nullopt;
        float tex = TileFbm(static_cast<float>(x), static_cast<float>(y), 32.0f, 512, 77, 3);
        float lit = 0.15f + 0.45f * (1.0f - r / edge) + 0.3f * (tex - 0.5f) - 0.15f * (py / 240.0f);
        return RampAt(pal::kFlesh, lit * 0.8f, x, y);
    });
    // Ribs of bone curving round the heart.
    for (int i = 0; i < 10; ++i) {
        float a0 = static_cast<float>(i) * kPi / 5.0f + 0.3f;
        for (int s = 0; s < 30; ++s) {
            float t = static_cast<float>(s) / 29.0f;
            float r = 120.0f + 90.0f * t;
            float a = a0 + 0.5f * t;
            float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
            FillEllipse(c, x, y, 7.0f - 4.0f * t, 7.0f - 4.0f * t, pal::kEarth[4]);
            FillEllipse(c, x - 1.5f, y - 1.5f, 4.0f - 2.5f * t, 4.0f - 2.5f * t, pal::kWhite);
        }
    }
    // Armour ring around the core.
    Paint(c, 100, 90, 400, 390, [&](int x, int y) -> std::optional<Rgb> {
        float px = static_cast<float>(x) + 0.5f - cx, py = static_cast<float>(y) + 0.5f - cy;
        float r = std::sqrt(px * px + py * py);
        if (r < 104.0f || r > 128.0f) return std::nullopt;
        float a = std::atan2(py, px);
        if (std::fmod(a + kPi + 0.05f, kPi / 6.0f) < 0.07f) return pal::kInk;
        float band = 1.0f - std::abs(r - 116.0f) / 12.0f;
        return RampAt(pal::kSteel, 0.2f + 0.6f * band - 0.3f * py / 128.0f, x, y);
    });
    Ring(c, cx, cy, 96.0f, 104.0f, pal::kInk);
    // Dark cavity and the heart itself.
    FillEllipse(c, cx, cy, 96.0f, 96.0f, pal::kFlesh[0]);
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * kPi / 6.0f;
        ThickLine(c, cx + 40.0f * std::cos(a), cy + 40.0f * std::sin(a),
                  cx + 94.0f * std::cos(a + 0.3f), cy + 94.0f * std::sin(a + 0.3f), 2.5f,
                  pal::kRed[1]);
    }
    ShadedHeart(c, cx, cy + 4.0f, 70.0f, pal::kRed);
    // Veins on the heart.
    ThickLine(c, cx - 20.0f, cy - 30.0f, cx - 5.0f, cy + 10.0f, 2.0f, pal::kRed[1]);
    ThickLine(c, cx - 5.0f, cy + 10.0f, cx + 15.0f, cy + 30.0f, 1.5f, pal::kRed[1]);
    ThickLine(c, cx + 28.0f, cy - 35.0f, cx + 20.0f, cy - 5.0f, 1.5f, pal::kRed[1]);
    // A ring of watching eyes on the body.
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * kPi / 4.0f + kPi / 8.0f;
        float x = cx + 165.0f * std::cos(a), y = cy + 160.0f * std::sin(a);
        FillEllipse(c, x, y, 11.0f, 8.0f, pal::kInk);
        ShadeEllipse(c, x, y, 9.0f, 6.5f, pal::kGold);
        FillEllipse(c, x - 1.0f, y, 2.5f, 5.0f, pal::kInk);
    }
    Outline(c, pal::kInk);
    return c;
}

}  // namespace mkmedia
