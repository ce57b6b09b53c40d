// Small enemies, the bosses' plain bullets and their special bullets.
#include <cmath>
#include <numbers>

#include "draw.h"
#include "images.h"
#include "sprites.h"

namespace mkmedia {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Zako 1: a one-eyed bat drone looking left; its wings beat up and down
// between the two frames.
Canvas WingedDrone(int frame, const Ramp& body, const Ramp& wing) {
    Canvas c(32, 32);
    const float tip = frame == 0 ? 2.0f : 29.0f;  // wing tip height
    const float mid = frame == 0 ? 7.0f : 24.0f;
    // The far wing, darker, then the near one: scalloped bat wings.
    ShadePolygon(c, {{17, 15}, {23, mid - 1}, {30, tip + 1}, {27, 16}, {23, 17}}, wing, 0.45f,
                 0.15f);
    ShadePolygon(c,
                 {{14, 15}, {19, mid}, {26, tip}, {24, 13 + (tip - 13) * 0.3f}, {21, 17}, {17, 18}},
                 wing, 0.95f, 0.4f);
    ShadeEllipse(c, 13.0f, 16.0f, 8.5f, 8.0f, body);
    // Ears.
    ShadePolygon(c, {{8, 10}, {9, 4}, {12, 9}}, body, 0.8f, 0.4f);
    ShadePolygon(c, {{13, 8}, {16, 3}, {17, 9}}, body, 0.8f, 0.4f);
    // One big eye looking left, and a fanged mouth.
    FillEllipse(c, 9.5f, 15.0f, 3.6f, 3.6f, pal::kWhite);
    FillRect(c, 7, 14, 3, 3, pal::kRed[1]);
    c.Set(7, 14, pal::kInk);
    FillRect(c, 7, 20, 6, 1, pal::kInk);
    c.Set(8, 21, pal::kWhite);
    c.Set(11, 21, pal::kWhite);
    Outline(c, pal::kInk);
    return c;
}

// Zako 2: a spinning saucer; its lights run round between frames.
Canvas Saucer(int frame, const Ramp& hull) {
    Canvas c(32, 32);
    ShadeEllipse(c, 16.0f, 13.0f, 7.0f, 6.0f, pal::kIce, 0.1f);  // dome
    ShadeEllipse(c, 16.0f, 18.0f, 14.0f, 5.0f, hull);
    FillRect(c, 4, 18, 24, 1, hull[1]);
    for (int i = 0; i < 4; ++i) {
        int x = 6 + i * 6 + (frame == 0 ? 0 : 3);
        c.Set(x, 19, pal::kGold[4]);
        c.Set(x + 1, 19, pal::kGold[3]);
    }
    // Heat glow underneath.
    FillEllipse(c, 16.0f, 24.0f, 5.0f, 1.6f, frame == 0 ? pal::kFire[2] : pal::kFire[3]);
    Outline(c, pal::kInk);
    return c;
}

// Zako 3: a drifting jelly with trailing tentacles that sway between frames.
Canvas Jelly(int frame, const Ramp& body) {
    Canvas c(32, 32);
    for (int t = 0; t < 4; ++t) {
        float x0 = 9.0f + static_cast<float>(t) * 4.5f;
        float sway = (frame == 0 ? 1.0f : -1.0f) * ((t % 2) ? 2.0f : -1.5f);
        ThickLine(c, x0, 16.0f, x0 + 3.0f + sway, 23.0f, 1.1f, body[2]);
        ThickLine(c, x0 + 3.0f + sway, 23.0f, x0 + 5.0f - sway, 29.0f, 0.9f, body[1]);
    }
    Paint(c, 4, 3, 28, 18, [&](int x, int y) -> std::optional<Rgb> {
        float nx = (static_cast<float>(x) + 0.5f - 16.0f) / 12.0f,
              ny = (static_cast<float>(y) + 0.5f - 16.0f) / 12.0f;
        if (ny > 0.1f || nx * nx + ny * ny > 1.0f) return std::nullopt;
        float lit = 1.0f - std::sqrt((nx + 0.4f) * (nx + 0.4f) + (ny + 0.6f) * (ny + 0.6f)) * 0.7f;
        return RampAt(body, lit, x, y);
    });
    // Two eyes, facing left.
    FillRect(c, 9, 10, 2, 3, pal::kWhite);
    FillRect(c, 14, 10, 2, 3, pal::kWhite);
    c.Set(9, 11, pal::kInk);
    c.Set(14, 11, pal::kInk);
    Outline(c, pal::kInk);
    return c;
}

// A floating spiked mine; two frames turn the spikes.
Canvas Mine(int frame, const Ramp& ramp) {
    Canvas c(32, 32);
    Star(c, 16.0f, 16.0f, 8.0f, 14.0f, 8, frame == 0 ? 0.0f : kPi / 8.0f, pal::kSteel);
    ShadeEllipse(c, 16.0f, 16.0f, 8.5f, 8.5f, ramp);
    FillEllipse(c, 16.0f, 16.0f, 2.5f, 2.5f, frame == 0 ? pal::kRed[3] : pal::kGold[4]);
    Outline(c, pal::kInk);
    return c;
}

// The army's leader: a crowned command drone.
Canvas Leader() {
    Canvas c(32, 32);
    ShadePolygon(c, {{10, 9}, {13, 3}, {16, 8}, {19, 3}, {22, 9}}, pal::kGold, 1.0f, 0.5f);
    ShadeEllipse(c, 16.0f, 17.0f, 11.0f, 9.0f, pal::kGold);
    FillRect(c, 7, 16, 18, 3, pal::kPurple[1]);
    FillRect(c, 9, 16, 3, 3, pal::kRed[3]);
    Outline(c, pal::kInk);
    return c;
}

Canvas Cells(const std::vector<Canvas>& cells) {
    Canvas c(32 * static_cast<int>(cells.size()), 32);
    for (size_t i = 0; i < cells.size(); ++i) c.Blit(cells[i], 32 * static_cast<int>(i), 0);
    return c;
}

// An orange energy ball with a pulsing halo; three frames.
Canvas PulseOrb(int frame, const Ramp& ramp) {
    Canvas c(32, 32);
    float r = 9.0f + static_cast<float>(frame) * 1.2f;
    Ring(c, 16.0f, 16.0f, r + 1.0f, r + 2.5f, ramp[1]);
    EnergyOrb(c, 16.0f, 16.0f, r, ramp, static_cast<float>(frame) / 3.0f);
    Outline(c, pal::kInk);
    return c;
}

}  // namespace

Canvas MakeZakoStrip(Fonts&) {
    return Cells({WingedDrone(0, pal::kGreen, pal::kGreen),
                  WingedDrone(1, pal::kGreen, pal::kGreen), Saucer(0, pal::kRed),
                  Saucer(1, pal::kRed), Jelly(0, pal::kPurple), Jelly(1, pal::kPurple)});
}

Canvas MakeZakoSheet(Fonts&) {
    // Cell 1 is the army's leader; the other cells hold spare mines.
    return Cells({Mine(0, pal::kRed), Leader(), Mine(0, pal::kBlue), Mine(1, pal::kBlue),
                  Mine(0, pal::kGreen), Mine(1, pal::kGreen), Mine(0, pal::kPurple),
                  Mine(1, pal::kPurple)});
}

Canvas MakeEnemySheet(Fonts&) {
    // Three rows of spare enemies; the bottom row holds a mine and the first
    // boss's three-frame bullet at x 32, 64, 96.
    Canvas c(128, 128);
    const Ramp ramps[3] = {pal::kGreen, pal::kRed, pal::kBlue};
    for (int row = 0; row < 3; ++row) {
        c.Blit(WingedDrone(0, ramps[row], pal::kPurple), 0, row * 32);
        c.Blit(WingedDrone(1, ramps[row], pal::kPurple), 32, row * 32);
        c.Blit(Saucer(row % 2, ramps[(row + 1) % 3]), 64, row * 32);
        c.Blit(Jelly(row % 2, ramps[(row + 2) % 3]), 96, row * 32);
    }
    c.Blit(Mine(0, pal::kFire), 0, 96);
    for (int f = 0; f < 3; ++f) c.Blit(PulseOrb(f, pal::kFire), 32 + 32 * f, 96);
    return c;
}

Canvas MakeSecondBossBullet(Fonts&) {
    Canvas c(32, 32);
    Star(c, 16.0f, 16.0f, 6.0f, 13.0f, 4, kPi / 4.0f, pal::kPurple);
    EnergyOrb(c, 16.0f, 16.0f, 7.5f, pal::kFlesh, 0.0f);
    Outline(c, pal::kInk);
    return c;
}

Canvas MakeLastBossBullet(Fonts&) {
    // Drawn from its top-left corner while its 20x20 hit box is centred on
    // (16, 16): a comet whose head sits there, its tail streaming right.
    Canvas c(64, 64);
    Paint(c, 0, 0, 63, 40, [&](int x, int y) -> std::optional<Rgb> {
        float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        float along = (px - 16.0f) / 46.0f;
        if (along < 0.0f || along > 1.0f) return std::nullopt;
        float half = 11.0f * (1.0f - along) * (0.85f + 0.3f * TileNoise(px, py, 5.0f, 64, 21));
        float d = std::abs(py - 16.0f - along * 6.0f) / std::max(half, 0.01f);
        if (d > 1.0f) return std::nullopt;
        return RampAt(pal::kPurple, (1.0f - d) * (1.0f - along) * 1.3f, x, y);
    });
    Ring(c, 16.0f, 16.0f, 12.5f, 14.0f, pal::kFlesh[1]);
    EnergyOrb(c, 16.0f, 16.0f, 12.0f, pal::kFlesh, 0.3f);
    Outline(c, pal::kInk);
    return c;
}

Canvas MakeSecondBossSpecials(Fonts&) {
    // Cell 0: the column bullet that climbs and then rains down, a spinning star.
    // Cell 1: the arcing fan bullet, a green fire bomb.
    Canvas star(32, 32);
    Star(star, 16.0f, 16.0f, 5.5f, 14.0f, 4, 0.3f, pal::kIce);
    FillEllipse(star, 16.0f, 16.0f, 3.0f, 3.0f, pal::kWhite);
    Outline(star, pal::kInk);
    Canvas bomb(32, 32);
    ShadeEllipse(bomb, 16.0f, 18.0f, 10.0f, 10.0f, pal::kGreen);
    Star(bomb, 22.0f, 8.0f, 2.0f, 5.0f, 5, 0.0f, pal::kFire);
    ThickLine(bomb, 19.0f, 11.0f, 21.0f, 9.0f, 1.2f, pal::kEarth[3]);
    bomb.Set(12, 13, pal::kWhite);
    bomb.Set(13, 13, pal::kGreen[4]);
    Outline(bomb, pal::kInk);
    return Cells({star, bomb});
}

Canvas MakeLastBossSpecials(Fonts&) {
    // Cell 0: the falling bullet, a blood-red spore.
    Canvas spore(32, 32);
    Star(spore, 16.0f, 16.0f, 7.0f, 14.0f, 6, 0.0f, pal::kRed);
    EnergyOrb(spore, 16.0f, 16.0f, 7.0f, pal::kFlesh, 0.6f);
    Outline(spore, pal::kInk);
    // Cell 1: the homing bullet. It is drawn turned toward its motion with
    // angle 0 meaning straight up, so it points up here.
    Canvas dart(32, 32);
    ShadePolygon(dart, {{16, 1}, {22, 12}, {20, 24}, {12, 24}, {10, 12}}, pal::kPurple, 1.0f, 0.2f);
    ShadePolygon(dart, {{10, 18}, {4, 28}, {11, 25}}, pal::kFlesh, 0.9f, 0.4f);
    ShadePolygon(dart, {{22, 18}, {28, 28}, {21, 25}}, pal::kFlesh, 0.9f, 0.4f);
    FillEllipse(dart, 16.0f, 12.0f, 2.5f, 3.5f, pal::kGold[4]);
    FillRect(dart, 13, 25, 6, 3, pal::kFire[3]);
    FillRect(dart, 14, 28, 4, 2, pal::kFire[1]);
    Outline(dart, pal::kInk);
    // Cell 2: a spare watching eye.
    Canvas eye(32, 32);
    ShadeEllipse(eye, 16.0f, 16.0f, 13.0f, 11.0f, pal::kFlesh);
    FillEllipse(eye, 16.0f, 16.0f, 8.0f, 6.0f, pal::kWhite);
    FillEllipse(eye, 14.0f, 16.0f, 3.5f, 4.5f, pal::kRed[1]);
    FillRect(eye, 13, 14, 2, 4, pal::kInk);
    Outline(eye, pal::kInk);
    return Cells({spore, dart, eye});
}

}  // namespace mkmedia
