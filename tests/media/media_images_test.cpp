// Every picture the game loads: present, in the format its name says, big
// enough for every cell and region the game cuts, and with something drawn
// in each of them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "media_paths.h"

// Returns at most the given number of bytes. The string is cut to what was really read, so a short
// file gives a shorter string and one that cannot be opened gives an empty one; comparisons then
// fail instead of matching padding. It stands outside the unnamed namespace, so other test sources
// can link to it.
std::string Head(const std::filesystem::path& path, size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

namespace {

struct Rect {
    int x, y, w, h;
};

enum class Kind { Png, Bmp };

// How the picture is shown: sprites are keyed on black; screens fill the
// screen or the band they are drawn in.
enum class Use { Sprite, Screen, Overlay };

// The minimum size is a lower bound, not the exact size. An empty list of cuts means that the
// whole picture is checked as one region, whatever its size, which is why such entries give 1 by 1
// as their minimum.
struct Picture {
    const char* name;
    Kind kind;
    int minWidth, minHeight;
    std::vector<Rect> cuts;  // every region or cell the game takes from it
    Use use;
};

// Cells run left to right, then down, with the given number across each row. For Strip(14, 8, 96,
// 96), cell 7 is at (672,0), cell 8 starts the second row at (0,96) and cell 13 is at (480,96);
// the last two places of that row are left unchecked.
std::vector<Rect> Strip(int count, int across, int w, int h) {
    std::vector<Rect> cells;
    for (int i = 0; i < count; ++i) cells.push_back({(i % across) * w, (i / across) * h, w, h});
    return cells;
}

std::vector<Rect> Whole(int w, int h) {
    return {{0, 0, w, h}};
}

const std::vector<Picture>& Pictures() {
    // Built once, at the first call, and kept until the program ends, so the returned reference
    // stays valid for every test.
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> p = {
            {"タイトル.png", Kind::Png, 1, 1, {}, Use::Overlay},
            {"背景１のボス.png", Kind::Png, 640, 480, Whole(640, 480), Use::Screen},
            {"背景２のラスボス.png", Kind::Png, 640, 480, Whole(640, 480), Use::Screen},
            {"ボス２\u3000１背景.png", Kind::Png, 640, 480, Whole(640, 480), Use::Screen},
            {"プロローグ.png", Kind::Png, 640, 480, Whole(640, 480), Use::Screen},
            {"背景１の１.png", Kind::Png, 640, 480, Whole(640, 480), Use::Screen},
            {"背景２の１.png", Kind::Png, 640, 480, Whole(640, 480), Use::Screen},
            {"ハート.png", Kind::Png, 1, 1, {}, Use::Sprite},
            {"ボスハート.png", Kind::Png, 1, 1, {}, Use::Sprite},
            {"GAMEOVER.png", Kind::Png, 1, 1, {}, Use::Overlay},
            {"GAMEclear.png", Kind::Png, 1, 1, {}, Use::Overlay},
            {"warining.png", Kind::Png, 1, 1, {}, Use::Overlay},
            {"スコア.png", Kind::Png, 1, 1, {}, Use::Overlay},
            {"push.png", Kind::Png, 1, 1, {}, Use::Overlay},
            {"startCkey.png", Kind::Png, 1, 1, {}, Use::Overlay},
            {"STAGECLEAR.png", Kind::Png, 1, 1, {}, Use::Overlay},
            {"主人公.png", Kind::Png, 32, 32, Strip(1, 1, 32, 32), Use::Sprite},
            {"炎.png", Kind::Png, 64, 16, Whole(64, 16), Use::Sprite},
            {"氷.png", Kind::Png, 32, 16, Whole(32, 16), Use::Sprite},
            {"雷.png", Kind::Png, 32, 16, Whole(32, 16), Use::Sprite},
            {"bakuen.bmp", Kind::Bmp, 128, 32, Strip(4, 4, 32, 32), Use::Sprite},
            {"bakuenj.bmp", Kind::Bmp, 192, 48, Strip(4, 4, 48, 48), Use::Sprite},
            {"bossbaku.bmp", Kind::Bmp, 768, 192, Strip(14, 8, 96, 96), Use::Sprite},
            {"ボス１.png", Kind::Png, 128, 128, Whole(128, 128), Use::Sprite},
            {"teki01.bmp",
             Kind::Bmp,
             128,
             128,
             {{0, 96, 32, 32}, {32, 96, 32, 32}, {64, 96, 32, 32}, {96, 96, 32, 32}},
             Use::Sprite},
            {"zako01.bmp", Kind::Bmp, 256, 32, Strip(8, 8, 32, 32), Use::Sprite},
            {"ボス２.png", Kind::Png, 128, 128, Whole(128, 128), Use::Sprite},
            {"rasubosu.png", Kind::Png, 32, 32, Whole(32, 32), Use::Sprite},
            {"ザコ軍団１.png", Kind::Png, 64, 32, Strip(2, 2, 32, 32), Use::Sprite},
            {"ラスボス３.png", Kind::Png, 500, 480, Whole(500, 480), Use::Sprite},
            {"ラスボス弾.png", Kind::Png, 64, 64, Whole(64, 64), Use::Sprite},
            {"ザコ軍団２.png", Kind::Png, 96, 32, Strip(3, 3, 32, 32), Use::Sprite},
            {"ザコ軍団動き.png", Kind::Png, 192, 32, Strip(6, 6, 32, 32), Use::Sprite},
        };
        return p;
    }();
    return pictures;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Loads a picture as 32-bit RGB so pixels can be read the same way whatever
// the file holds.
Surface Load(const std::filesystem::path& path) {
    // The converted surface is a new one, so the raw one is freed on return. A null result means
    // that either the file could not be loaded or the conversion failed; callers must check before
    // reading pixels.
    Surface raw(IMG_Load(path.string().c_str()));
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

struct Rgb {
    int r, g, b;
};

// The shifts work on the whole 32-bit value of ARGB8888, so they hold on any byte order. Alpha is
// dropped: a pixel is judged by its colour alone. The caller keeps x and y inside the surface, as
// nothing is checked here.
Rgb PixelAt(SDL_Surface* s, int x, int y) {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    Uint32 p = row[x];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
            static_cast<int>(p & 0xff)};
}

// Only exact black is the key; a pixel of (1,0,0) already counts as drawn.
bool IsKey(Rgb c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}

// Share of pixels in the rectangle that are not the transparent black.
double Coverage(SDL_Surface* s, const Rect& r) {
    // The rectangle must lie inside the surface and have an area above zero, since it is both read
    // from and divided by.
    int drawn = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) drawn += !IsKey(PixelAt(s, x, y));
    return static_cast<double>(drawn) / (r.w * r.h);
}

class MediaImages : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
    static void TearDownTestSuite() { IMG_Quit(); }
};

// Adds the ten digit pictures to a copy, leaving the shared list as it is. They are sprites with
// no cuts, so each is checked as a whole.
std::vector<Picture> AllPictures() {
    std::vector<Picture> all = Pictures();
    for (int d = 0; d <= 9; ++d) {
        static const char* const kDigits[] = {"0.png", "1.png", "2.png", "3.png", "4.png",
                                              "5.png", "6.png", "7.png", "8.png", "9.png"};
        all.push_back({kDigits[d], Kind::Png, 1, 1, {}, Use::Sprite});
    }
    return all;
}

TEST_F(MediaImages, EveryPictureLoadsInItsFormatAndCoversWhatTheGameCuts) {
    for (const Picture& p : AllPictures()) {
        SCOPED_TRACE(p.name);
        const auto path = MediaDir() / p.name;
        ASSERT_TRUE(std::filesystem::exists(path));
        // Eight bytes hold the full PNG signature; a BMP is told by its first two. The check is on
        // the file itself because the loader may accept a picture whose content does not match its
        // name.
        const std::string head = Head(path, 8);
        if (p.kind == Kind::Png)
            EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
        else
            EXPECT_EQ(head.substr(0, 2), "BM");
        Surface s = Load(path);
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_GE(s->w, p.minWidth);
        EXPECT_GE(s->h, p.minHeight);
        // Whole pictures drawn as they are must show something too.
        std::vector<Rect> cuts = p.cuts.empty() ? std::vector<Rect>{{0, 0, s->w, s->h}} : p.cuts;
        for (const Rect& r : cuts) {
            SCOPED_TRACE(testing::Message()
                         << "cut " << r.x << "," << r.y << " " << r.w << "x" << r.h);
            // These must stop the test, not just record a failure: Coverage would otherwise read
            // past the edge of the surface.
            ASSERT_LE(r.x + r.w, s->w);
            ASSERT_LE(r.y + r.h, s->h);
            // In a 32 by 32 cell, 3% of 1024 pixels is 30.72, so at least 31 must be drawn. A cell
            // left blank by mistake fails here.
            EXPECT_GT(Coverage(s.get(), r), 0.03);
        }
    }
}

TEST_F(MediaImages, SpritesAreKeyedOnBlackAroundTheirShape) {
    // A sprite that filled its whole cell would hide what is behind it as a block.
    for (const Picture& p : AllPictures()) {
        if (p.use != Use::Sprite) continue;
        SCOPED_TRACE(p.name);
        Surface s = Load(MediaDir() / p.name);
        ASSERT_TRUE(s);
        std::vector<Rect> cuts = p.cuts.empty() ? std::vector<Rect>{{0, 0, s->w, s->h}} : p.cuts;
        for (const Rect& r : cuts) {
            // The upper limit leaves some black in every cell: of 1024 pixels at most 993 may be
            // drawn. The top-left pixel must be black as well, so a shape may not reach that
            // corner of its cell.
            EXPECT_LT(Coverage(s.get(), r), 0.97) << "cell at " << r.x << "," << r.y;
            EXPECT_TRUE(IsKey(PixelAt(s.get(), r.x, r.y))) << "cell at " << r.x << "," << r.y;
        }
    }
}

TEST_F(MediaImages, ScreensAreOpaque) {
    // Drawn without transparency: black would show as black, so screens avoid
    // large black holes.
    for (const Picture& p : Pictures()) {
        // Reads the shared list without the digits, as none of those is a screen.
        if (p.use != Use::Screen) continue;
        SCOPED_TRACE(p.name);
        Surface s = Load(MediaDir() / p.name);
        ASSERT_TRUE(s);
        // Exact here, where the loading test only asks for a minimum, and needed before the fixed
        // 640 by 480 rectangle is measured below.
        EXPECT_EQ(s->w, 640);
        EXPECT_EQ(s->h, 480);
        // Of 307200 pixels, fewer than 15360 may be pure black.
        EXPECT_GT(Coverage(s.get(), {0, 0, 640, 480}), 0.95);
    }
}

// Sums the differences of the three channels in each row and averages them over the height, so the
// result runs from 0 for equal columns to 765 for black against white. Both columns must exist in
// the surface.
double ColumnDifference(SDL_Surface* s, int a, int b) {
    double sum = 0;
    for (int y = 0; y < s->h; ++y) {
        Rgb p = PixelAt(s, a, y), q = PixelAt(s, b, y);
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    return sum / s->h;
}

TEST_F(MediaImages, ScrollingBackgroundsTileWithoutASeam) {
    // Two copies scroll 640 px apart, so column 639 meets column 0.
    for (const char* name : {"背景１の１.png", "背景２の１.png"}) {
        SCOPED_TRACE(name);
        Surface s = Load(MediaDir() / name);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->w, 640);
        // The picture sets its own measure: the mean difference over its 639 pairs of neighbouring
        // columns. A busy background may thus differ more at the join than a smooth one.
        double typical = 0;
        for (int x = 0; x + 1 < s->w; ++x) typical += ColumnDifference(s.get(), x, x + 1);
        typical /= s->w - 1;
        // The added 4 keeps a nearly flat picture from failing on tiny differences. With a typical
        // difference of 3 the join may reach 10; with 0 it may still reach 4.
        EXPECT_LE(ColumnDifference(s.get(), s->w - 1, 0), typical * 2.0 + 4.0);
    }
}

TEST_F(MediaImages, HomingBulletPointsUp) {
    // It is drawn turned toward its motion, angle 0 meaning straight up: its
    // nose is the highest part and stands in the middle.
    Surface s = Load(MediaDir() / "ザコ軍団２.png");
    ASSERT_TRUE(s);
    // The second of the three 32-pixel cells, covering columns 32 to 63 of the strip.
    const int cellX = 32;
    int top = -1, nose = -1;
    for (int y = 0; y < 32 && top < 0; ++y)
        for (int x = 0; x < 32; ++x)
            if (!IsKey(PixelAt(s.get(), cellX + x, y))) {
                // Rows are scanned from the top and the outer loop ends once top is set, so this
                // is the highest drawn row and nose is its leftmost drawn pixel, counted within
                // the cell.
                top = y;
                nose = x;
                break;
            }
    // A cell with nothing drawn leaves top at -1 and stops here, before the position checks.
    ASSERT_GE(top, 0);
    EXPECT_LE(top, 4);
    // 15.5 is the middle of columns 0 to 31, so the nose may be at columns 13 to 18. A nose four
    // pixels wide at 14 to 17 is measured at 14 and passes.
    EXPECT_NEAR(nose, 15.5, 3.0);
}

}  // namespace
