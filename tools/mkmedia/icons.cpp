#include "icons.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "canvas.h"
#include "draw.h"
#include "kit/sys/utf8_path.h"

namespace mkmedia {

namespace {

// Each icon is painted this many times larger and averaged down, so its edges
// are smooth and the palette's dithering blends into gradients.
constexpr int kSupersample = 4;

// Points are given in the sprite's 32-pixel units, shifted and scaled to the canvas.
struct Frame {
    float unit;
    float dx = 0.0f, dy = 0.0f;
    Pt At(float x, float y) const { return {(x + dx) * unit, (y + dy) * unit}; }
    std::vector<Pt> Poly(std::initializer_list<Pt> points) const {
        std::vector<Pt> out;
        for (const Pt& p : points) out.push_back(At(p.x, p.y));
        return out;
    }
};

// The fighter of the player's sprite, redrawn with the same shapes at any
// size, nose to the right, filling the square: 35 units wide with the flame.
Canvas Fighter(int side) {
    Canvas c(side, side);
    const Frame f{static_cast<float>(side) / 35.0f, 3.0f, 1.5f};
    ShadePolygon(c, f.Poly({{6, 12}, {17, 12}, {13, 3}, {8, 2}}), pal::kRed, 0.95f, 0.35f);
    ShadePolygon(c, f.Poly({{6, 20}, {17, 20}, {13, 29}, {8, 30}}), pal::kRed, 0.55f, 0.1f);
    ShadePolygon(c, f.Poly({{2, 11}, {8, 12}, {7, 15}, {2, 14}}), pal::kSteel, 0.9f, 0.5f);
    ShadePolygon(c, f.Poly({{2, 18}, {7, 17}, {8, 20}, {2, 21}}), pal::kSteel, 0.5f, 0.2f);
    ShadePolygon(c, f.Poly({{3, 13}, {14, 11}, {25, 12}, {31, 16}, {25, 20}, {14, 21}, {3, 19}}),
                 pal::kSteel, 1.0f, 0.1f);
    FillPolygon(c, f.Poly({{5, 15}, {20, 15}, {20, 17}, {5, 17}}), pal::kBlue[2]);
    FillPolygon(c, f.Poly({{5, 17}, {19, 17}, {19, 18}, {5, 18}}), pal::kBlue[1]);
    const Pt canopy = f.At(24.0f, 15.5f), glint = f.At(22.5f, 14.5f);
    ShadeEllipse(c, canopy.x, canopy.y, 4.2f * f.unit, 3.0f * f.unit, pal::kIce);
    FillEllipse(c, glint.x, glint.y, 0.9f * f.unit, 0.6f * f.unit, pal::kWhite);
    // The engine's flame, longer than the sprite's so it reads at a glance.
    ShadePolygon(c, f.Poly({{3, 14.5f}, {-1, 15.2f}, {-3, 16}, {-1, 16.8f}, {3, 17.5f}}),
                 pal::kFire, 1.0f, 0.6f);
    // An ink edge as wide as one pixel of the sprite.
    for (int i = 0; i < static_cast<int>(f.unit + 0.5f); ++i) Outline(c, pal::kInk);
    return c;
}

// The round badge behind the fighter: night sky, a few stars, a blue rim.
Canvas Badge(int side) {
    Canvas c(side, side);
    const float u = static_cast<float>(side) / 32.0f;
    const float mid = 16.0f * u;
    ShadeEllipse(c, mid, mid, 15.5f * u, 15.5f * u, pal::kNight, -0.05f);
    const Pt stars[] = {{8, 7}, {21, 5}, {26, 24}, {9, 25}, {15, 27}, {27, 10}};
    for (const Pt& s : stars) FillEllipse(c, s.x * u, s.y * u, 0.45f * u, 0.45f * u, pal::kWhite);
    Ring(c, mid, mid, 14.6f * u, 15.5f * u, pal::kBlue[2]);
    return c;
}

// Averages each k x k block; clear (keyed) samples count as transparent.
std::vector<std::uint8_t> DownsampleRgba(const Canvas& big, int k) {
    const int w = big.Width() / k, h = big.Height() / k;
    std::vector<std::uint8_t> out(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int n = 0, r = 0, g = 0, b = 0;
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) {
                    if (big.IsClear(x * k + i, y * k + j)) continue;
                    const Rgb p = big.Get(x * k + i, y * k + j);
                    r += p.r, g += p.g, b += p.b, ++n;
                }
            std::uint8_t* px = &out[(static_cast<size_t>(y) * w + x) * 4];
            if (n == 0) continue;
            px[0] = static_cast<std::uint8_t>(r / n);
            px[1] = static_cast<std::uint8_t>(g / n);
            px[2] = static_cast<std::uint8_t>(b / n);
            px[3] = static_cast<std::uint8_t>(255 * n / (k * k));
        }
    return out;
}

void WriteRgbaPng(std::vector<std::uint8_t>& pixels, int side, const std::filesystem::path& path) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), side, side, 32, side * 4,
                                           SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!s) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
    if (IMG_SavePNG(s.get(), Utf8String(path).c_str()) != 0)
        throw std::runtime_error("cannot write " + Utf8String(path) + ": " + IMG_GetError());
}

}  // namespace

std::string IconName(int size) {
    return "icons/trishot-" + std::to_string(size) + ".png";
}

void WriteIcons(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir / "icons", ec);
    if (ec)
        throw std::runtime_error("cannot create " + Utf8String(dir / "icons") + ": " +
                                 ec.message());
    for (int size : kIconSizes) {
        const int big = size * kSupersample;
        Canvas icon = Badge(big);
        // The fighter fills the badge but for a margin, centred.
        const int fighterSide = big * 13 / 16;
        icon.Blit(Fighter(fighterSide), (big - fighterSide) / 2, (big - fighterSide) / 2);
        std::vector<std::uint8_t> pixels = DownsampleRgba(icon, kSupersample);
        WriteRgbaPng(pixels, size, dir / IconName(size));
    }
}

}  // namespace mkmedia
