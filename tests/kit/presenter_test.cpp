// The presenter: where the canvas lands on outputs of every shape, and what
// it shows there (sharp or smoothed pixels, black bars, the paused picture).
#include "kit/sdl/video/presenter.h"

#include <gtest/gtest.h>

#include <memory>

#include "kit/sdl/window/cursor_idle.h"
#include "kit/sdl/window/window_size.h"
#include "kit_test_support.h"

namespace {

TEST(PlaceCanvas, WholeMultiplesCentredOrTheLargestAspectCorrectFit) {
    struct Case {
        int outW, outH;
        KitScaleMode mode;
        SDL_Rect expected;
    };
    const Case cases[] = {
        {640, 480, KitScaleMode::kInteger, {0, 0, 640, 480}},
        {1920, 1080, KitScaleMode::kInteger, {320, 60, 1280, 960}},
        {1000, 900, KitScaleMode::kInteger, {180, 210, 640, 480}},
        {1000, 900, KitScaleMode::kFit, {0, 75, 1000, 750}},
        {1920, 1080, KitScaleMode::kFit, {240, 0, 1440, 1080}},
        {3840, 2160, KitScaleMode::kInteger, {640, 120, 2560, 1920}},  // a 4K screen: 4x
        {1279, 959, KitScaleMode::kInteger, {319, 239, 640, 480}},     // one short of 2x
        // Smaller than the canvas: shrunk to fit rather than cut off.
        {320, 480, KitScaleMode::kInteger, {0, 120, 320, 240}},
        {320, 480, KitScaleMode::kFit, {0, 120, 320, 240}},
    };
    for (const Case& c : cases) {
        const SDL_Rect got = PlaceCanvas(c.outW, c.outH, c.mode);
        EXPECT_EQ(got.x, c.expected.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(got.y, c.expected.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(got.w, c.expected.w) << c.outW << "x" << c.outH;
        EXPECT_EQ(got.h, c.expected.h) << c.outW << "x" << c.outH;
    }
}

TEST(WindowSizeForScale, ClampsToTheLargestWholeMultipleTheDisplayHolds) {
    struct Case {
        int scale, usableW, usableH;
        int width, height;
        bool clamped;
    };
    const Case cases[] = {
        {1, 1920, 1080, 640, 480, false}, {2, 1920, 1080, 1280, 960, false},
        {3, 1024, 768, 640, 480, true},   {3, 1920, 1080, 1280, 960, true},
        {8, 0, 0, 5120, 3840, false},   // display size unknown: as asked
        {2, 600, 400, 640, 480, true},  // never below 1x
    };
    for (const Case& c : cases) {
        const ScaledWindowSize size = WindowSizeForScale(c.scale, c.usableW, c.usableH);
        EXPECT_EQ(size.width, c.width) << c.scale << " on " << c.usableW;
        EXPECT_EQ(size.height, c.height) << c.scale << " on " << c.usableW;
        EXPECT_EQ(size.clamped, c.clamped) << c.scale << " on " << c.usableW;
    }
}

TEST(CursorIdle, ShowsForTwoSecondsAfterMotionAndNeverInFullscreen) {
    CursorIdle cursor;
    EXPECT_FALSE(cursor.Visible(0, false));  // the mouse has not moved over the game
    cursor.OnMotion(1000);
    EXPECT_TRUE(cursor.Visible(1000, false));
    EXPECT_TRUE(cursor.Visible(2999, false));
    EXPECT_FALSE(cursor.Visible(3000, false));
    EXPECT_FALSE(cursor.Visible(1000, true));
}

// A presenter on an offscreen output of the given size, with the canvas
// filled by `paint`.
class PresenterOutput : public ::testing::Test {
  protected:
    void Open(int w, int h, KitScaleMode mode) {
        ASSERT_EQ(TTF_Init(), 0);  // for the caption
        ttf_ = true;
        output_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(output_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(output_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        presenter_ = std::make_unique<Presenter>(renderer_, mode);
        std::string error;
        ASSERT_TRUE(presenter_->Open(error)) << error;
    }
    void Fill(const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_RenderFillRect(renderer_, &rect);
    }
    std::uint32_t At(int x, int y) const {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(output_->pixels) + y * output_->pitch);
        return row[x] & 0xFFFFFFu;
    }
    void TearDown() override {
        presenter_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (output_ != nullptr) SDL_FreeSurface(output_);
        if (ttf_) TTF_Quit();
    }

    SDL_Surface* output_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Presenter> presenter_;
    bool ttf_ = false;
};

TEST_F(PresenterOutput, IntegerScaleKeepsEveryPixelSharpBetweenBlackBars) {
    Open(1000, 900, KitScaleMode::kInteger);  // 1x, at (180, 210)
    Fill({0, 0, 640, 480}, 0, 0, 255);
    Fill({0, 0, 1, 1}, 255, 0, 0);
    // A canvas pixel left half transparent by a blended draw still shows opaque.
    Fill({1, 0, 1, 1}, 0, 255, 0, 0x40);
    presenter_->Present(false);
    EXPECT_EQ(At(180, 210), 0xFF0000u);
    EXPECT_EQ(At(181, 210), 0x00FF00u);
    EXPECT_EQ(At(182, 210), 0x0000FFu);
    EXPECT_EQ(At(179, 210), 0x000000u);  // the bars
    EXPECT_EQ(At(180, 209), 0x000000u);
    EXPECT_EQ(At(819, 689), 0x0000FFu);
    EXPECT_EQ(At(820, 690), 0x000000u);

    // Drawing goes on into the canvas, not onto the output.
    Fill({0, 0, 640, 480}, 0, 255, 0);
    EXPECT_EQ(At(182, 210), 0x0000FFu);
}

TEST_F(PresenterOutput, FitScaleSmoothsAndFillsTheWidth) {
    Open(1000, 900, KitScaleMode::kFit);  // 1.5625x, at (0, 75)
    Fill({0, 0, 320, 480}, 255, 255, 255);
    Fill({320, 0, 320, 480}, 0, 0, 0);
    presenter_->Present(false);
    EXPECT_EQ(At(0, 74), 0x000000u);
    EXPECT_EQ(At(10, 75), 0xFFFFFFu);
    EXPECT_EQ(At(10, 824), 0xFFFFFFu);
    EXPECT_EQ(At(10, 825), 0x000000u);
    // The edge between white and black at x = 500 is blended, not a step.
    bool grey = false;
    for (int x = 495; x <= 505; ++x) {
        const std::uint32_t red = (At(x, 400) >> 16) & 0xFF;
        grey = grey || (red > 20 && red < 235);
    }
    EXPECT_TRUE(grey);
}

TEST_F(PresenterOutput, PausedShowsTheLastFrameDimmedUnderACaption) {
    Open(1280, 960, KitScaleMode::kInteger);
    Fill({0, 0, 640, 480}, 200, 200, 200);
    presenter_->Present(false);
    EXPECT_EQ(At(10, 10), 0xC8C8C8u);
    presenter_->Present(true);
    const std::uint32_t dimmed = At(10, 10);
    EXPECT_TRUE(Near(dimmed, 0x4B4B4B, 4)) << std::hex << dimmed;
    // The caption: bright pixels across the middle of the picture.
    int bright = 0;
    for (int x = 0; x < 1280; ++x) bright += (At(x, 480) & 0xFF) > 0xC8;
    EXPECT_GT(bright, 20);
    // Unpaused again, the frame itself is untouched.
    presenter_->Present(false);
    EXPECT_EQ(At(640, 480), 0xC8C8C8u);
}

// The kit's own pause for a fault says why under the caption, in a band of
// its own, and the note goes when the fault does.
TEST_F(PresenterOutput, APauseNoteShowsUnderTheCaption) {
    Open(640, 480, KitScaleMode::kInteger);
    Fill({0, 0, 640, 480}, 100, 100, 100);
    auto brightBelowCaption = [this] {
        int bright = 0;
        for (int y = 300; y < 336; ++y) {
            for (int x = 0; x < 640; ++x) bright += (At(x, y) & 0xFF) > 0xC8;
        }
        return bright;
    };
    presenter_->Present(true);
    EXPECT_EQ(brightBelowCaption(), 0);
    EXPECT_TRUE(presenter_->SetPauseNote("controller disconnected"));
    EXPECT_FALSE(presenter_->SetPauseNote("controller disconnected"));
    presenter_->Present(true);
    EXPECT_GT(brightBelowCaption(), 50);
    EXPECT_TRUE(presenter_->SetPauseNote(""));
    presenter_->Present(true);
    EXPECT_EQ(brightBelowCaption(), 0);
}

}  // namespace
