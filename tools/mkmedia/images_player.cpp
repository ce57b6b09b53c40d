// The player's fighter and its three shots.
#include <cmath>

#include "draw.h"
#include "images.h"
#include "rng.h"
#include "sprites.h"

namespace mkmedia {

Canvas MakeHero(Fonts&) {
    // Faces right. The hit box centre is 8 px right of the picture's centre,
    // (24, 16), so the cockpit sits there.
    Canvas c(32, 32);
    // Swept wings, drawn first so the hull overlaps their roots.
    ShadePolygon(c, {{6, 12}, {17, 12}, {13, 3}, {8, 2}}, pal::kRed, 0.95f, 0.35f);
    ShadePolygon(c, {{6, 20}, {17, 20}, {13, 29}, {8, 30}}, pal::kRed, 0.55f, 0.1f);
    // Tail fins.
    ShadePolygon(c, {{2, 11}, {8, 12}, {7, 15}, {2, 14}}, pal::kSteel, 0.9f, 0.5f);
    ShadePolygon(c, {{2, 18}, {7, 17}, {8, 20}, {2, 21}}, pal::kSteel, 0.5f, 0.2f);
    // Hull: a long lozenge pointing right.
    ShadePolygon(c, {{3, 13}, {14, 11}, {25, 12}, {31, 16}, {25, 20}, {14, 21}, {3, 19}},
                 pal::kSteel, 1.0f, 0.1f);
    // Blue stripe along the hull.
    FillRect(c, 5, 15, 15, 2, pal::kBlue[2]);
    FillRect(c, 5, 17, 14, 1, pal::kBlue[1]);
    // Cockpit canopy centred on (24, 16).
    ShadeEllipse(c, 24.0f, 15.5f, 4.2f, 3.0f, pal::kIce);
    c.Set(22, 14, pal::kWhite);
    // Engine glow at the tail.
    FillRect(c, 0, 15, 3, 2, pal::kFire[3]);
    c.Set(1, 14, pal::kFire[1]);
    c.Set(1, 17, pal::kFire[1]);
    Outline(c, pal::kInk);
    return c;
}

Canvas MakeFireShot(Fonts&) {
    // A fireball at the right end trailing flame to the left.
    Canvas c(64, 16);
    const float headX = 54.0f, cy = 8.0f;
    Paint(c, 0, 0, 63, 15, [&](int x, int y) -> std::optional<Rgb> {
        float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        float dy = py - cy;
        float flicker = 0.9f + 0.25f * TileNoise(px, py * 2.0f, 6.0f, 64, 7);
        if (px >= headX) {
            float dx = px - headX;
            float d = std::sqrt(dx * dx + dy * dy) / 7.2f;
            if (d > 1.0f) return std::nullopt;
            return RampAt(pal::kFire, 1.15f - d * 0.9f, x, y);
        }
        float along = (headX - px) / (headX - 2.0f);  // 0 at the head, 1 at the tail
        float halfWidth = 7.0f * (1.0f - along * along) * flicker;
        float wave = std::sin(px * 0.45f) * along * 1.5f;
        float d = std::abs(dy - wave) / std::max(halfWidth, 0.01f);
        if (d > 1.0f) return std::nullopt;
        return RampAt(pal::kFire, (1.1f - d * 0.8f) * (1.0f - along * 0.7f), x, y);
    });
    return c;
}

Canvas MakeIceShot(Fonts&) {
    // A crescent of ice, bulging upward, the way it climbs.
    Canvas c(32, 16);
    Paint(c, 0, 0, 31, 15, [&](int x, int y) -> std::optional<Rgb> {
        float px = (static_cast<float>(x) + 0.5f - 16.0f) / 15.0f;
        float arc = 10.0f - 6.0f * (1.0f - px * px);  // top edge of the crescent
        float thick = 4.5f * (1.0f - px * px * 0.8f);
        float py = static_cast<float>(y) + 0.5f;
        if (py < arc - thick * 0.4f || py > arc + thick || std::abs(px) > 1.0f) return std::nullopt;
        float t = 1.0f - (py - arc + thick * 0.4f) / (thick * 1.4f);
        return RampAt(pal::kIce, 0.35f + t * 0.8f, x, y);
    });
    // Crystal spikes standing up from the crescent.
    for (int i = 0; i < 5; ++i) {
        float x = 5.0f + static_cast<float>(i) * 5.5f;
        float px = (x - 16.0f) / 15.0f;
        float top = 10.0f - 6.0f * (1.0f - px * px);
        float h = (i == 2) ? 4.0f : 3.0f;
        ShadePolygon(c, {{x - 1.5f, top + 1.0f}, {x, top - h}, {x + 1.5f, top + 1.0f}}, pal::kIce,
                     1.0f, 0.6f);
    }
    Outline(c, pal::kBlue[0]);
    return c;
}

Canvas MakeThunderShot(Fonts&) {
    // A crackling arc of lightning bulging downward, the way it drops.
    Canvas c(32, 16);
    Rng rng(0x7417);
    Pt prev{1.0f, 5.0f};
    for (int i = 1; i <= 8; ++i) {
        float x = 1.0f + static_cast<float>(i) * 3.75f;
        float px = (x - 16.0f) / 15.0f;
        float base = 5.0f + 5.0f * (1.0f - px * px);
        Pt next{x, base + ((i % 2) ? 2.0f : -2.0f) + rng.Signed() * 0.8f};
        ThickLine(c, prev.x, prev.y, next.x, next.y, 1.6f, pal::kGold[2]);
        prev = next;
    }
    // A bright core over the glow.
    Canvas core(32, 16);
    prev = {1.0f, 5.0f};
    Rng again(0x7417);
    for (int i = 1; i <= 8; ++i) {
        float x = 1.0f + static_cast<float>(i) * 3.75f;
        float px = (x - 16.0f) / 15.0f;
        float base = 5.0f + 5.0f * (1.0f - px * px);
        Pt next{x, base + ((i % 2) ? 2.0f : -2.0f) + again.Signed() * 0.8f};
        ThickLine(core, prev.x, prev.y, next.x, next.y, 0.6f, pal::kGold[4]);
        prev = next;
    }
    c.Blit(core, 0, 0);
    // Sparks.
    for (int i = 0; i < 6; ++i) c.Set(rng.Range(2, 29), rng.Range(1, 14), pal::kGold[3]);
    Outline(c, pal::kPurple[1]);
    return c;
}

}  // namespace mkmedia
