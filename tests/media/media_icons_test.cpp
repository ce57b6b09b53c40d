// The game's icon at every size the desktop asks for: square, transparent
// outside the round badge, opaque inside it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "media_paths.h"

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Reads four bytes per pixel, so the surface must be in a 32-bit format and the point inside it.
// Rows are stepped by pitch, which may be longer than the width times four.
Uint8 AlphaAt(SDL_Surface* s, int x, int y) {
    Uint32 pixel = 0;
    std::memcpy(&pixel, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
    return a;
}

class Icon : public ::testing::TestWithParam<int> {};

TEST_P(Icon, IsASquareBadgeWithTransparentCorners) {
    const int size = GetParam();
    const auto path = MediaDir() / "icons" / ("trishot-" + std::to_string(size) + ".png");
    // Checked on the raw bytes because IMG_Load can recognise a format by content, and would then
    // open a misnamed file without complaint.
    ASSERT_EQ(Head(path, 4), "\x89PNG") << path;
    Surface loaded(IMG_Load(path.string().c_str()), SDL_FreeSurface);
    ASSERT_TRUE(loaded) << IMG_GetError();
    // Icon files may be palettised or lack alpha; after this conversion AlphaAt can read them all
    // alike.
    Surface s(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    ASSERT_TRUE(s) << SDL_GetError();
    EXPECT_EQ(s->w, size);
    EXPECT_EQ(s->h, size);
    const int last = size - 1;
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
        EXPECT_EQ(AlphaAt(s.get(), x, y), 0) << "corner " << x << "," << y;
    // The centre, a point halfway to the left edge and one near the top. At size 32 these are
    // (16,16), (8,16) and (16,4).
    for (auto [x, y] : {std::pair{size / 2, size / 2}, {size / 4, size / 2}, {size / 2, size / 8}})
        EXPECT_EQ(AlphaAt(s.get(), x, y), 255) << "inside " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(EverySize, Icon, ::testing::Values(32, 48, 64, 128, 256));

}  // namespace
