// The pause menu drawn over the dimmed canvas at the output's own size, read
// back: the highlighted line in its colour with a marker beside it, sharp
// lettering at 3x, and the Controls page waiting for a key. Each picture is
// kept under the build tree (test-artefacts/) to be looked at.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/sdl/pictures/png_file.h"
#include "kit/sdl/video/menu_view.h"
#include "kit/sdl/video/presenter.h"
#include "kit_test_support.h"

namespace {

// The view's layout of the first page, in canvas pixels.
constexpr int kMainTop = 84;
constexpr int kMainStep = 25;
constexpr int kMainPixels = 20;
constexpr int kMainLines = 12;
constexpr int kControlsTop = 102;
constexpr int kControlsStep = 25;
constexpr int kMarkerX = 108;

bool Gold(std::uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF;
    const int g = (rgb >> 8) & 0xFF;
    const int b = rgb & 0xFF;
    return r > 200 && g > 140 && g < 240 && b < 110;
}

bool Bright(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > 150 && ((rgb >> 8) & 0xFF) > 120;
}

std::vector<MenuAction> Actions() {
    std::vector<MenuAction> actions;
    for (const KitKeyAction& action : KitKeyActions())
        actions.push_back({action.name, action.defaultKeys, action.defaultButtons});
    return actions;
}

class MenuPicture : public ::testing::Test {
  protected:
    void Open(int scale) {
        scale_ = scale;
        ASSERT_EQ(TTF_Init(), 0);
        ttf_ = true;
        output_ = SDL_CreateRGBSurfaceWithFormat(0, 640 * scale, 480 * scale, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(output_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(output_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        presenter_ = std::make_unique<Presenter>(renderer_, KitScaleMode::kInteger);
        std::string error;
        ASSERT_TRUE(presenter_->Open(error)) << error;
        SDL_SetRenderDrawColor(renderer_, 120, 140, 160, 255);  // the game's last frame
        SDL_RenderClear(renderer_);
        view_ = std::make_unique<MenuView>(renderer_);
        menu_.Open(MenuValues{});
        presenter_->SetPausedOverlay([this](const SDL_Rect& place) {
            view_->Draw(place, menu_);
            return true;
        });
    }
    void Show() { presenter_->Present(true); }
    std::uint32_t At(int x, int y) const {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(output_->pixels) + y * output_->pitch);
        return row[x] & 0xFFFFFFu;
    }
    // Pixels passing `test` in the canvas rectangle (canvas units).
    template <typename Test>
    int Count(int x, int y, int w, int h, Test test) const {
        int count = 0;
        for (int j = y * scale_; j < (y + h) * scale_; ++j) {
            for (int i = x * scale_; i < (x + w) * scale_; ++i) count += test(At(i, j)) ? 1 : 0;
        }
        return count;
    }
    // Gold pixels in each line's band of the page, marker and text.
    std::vector<int> GoldPerLine(int top, int step, int lines) const {
        std::vector<int> gold;
        for (int i = 0; i < lines; ++i)
            gold.push_back(Count(90, top + i * step, 500, step - 4, Gold));
        return gold;
    }
    void Keep(const std::string& name) const {
        const char* build = std::getenv("TRISHOT_BUILD_DIR");
        const std::string dir = std::string(build != nullptr ? build : ".") + "/test-artefacts";
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(SavePngFile(output_, dir + "/" + name, error)) << error;
    }
    void TearDown() override {
        presenter_.reset();
        view_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (output_ != nullptr) SDL_FreeSurface(output_);
        if (ttf_) TTF_Quit();
    }

    int scale_ = 1;
    SDL_Surface* output_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<MenuView> view_;
    PauseMenu menu_{Actions()};
    bool ttf_ = false;
};

// The highlight follows the menu: gold, and the marker, on that line only.
void ExpectHighlightOn(const std::vector<int>& gold, int line) {
    for (int i = 0; i < static_cast<int>(gold.size()); ++i) {
        if (i == line) {
            EXPECT_GT(gold[i], 30) << "line " << i;
        } else {
            EXPECT_EQ(gold[i], 0) << "line " << i;
        }
    }
}

TEST_F(MenuPicture, AtOneAndThreeTimesTheHighlightedLineHasItsColourAndAMarker) {
    for (int scale : {1, 3}) {
        SCOPED_TRACE(scale);
        TearDown();
        Open(scale);
        Show();
        ExpectHighlightOn(GoldPerLine(kMainTop, kMainStep, kMainLines), 0);
        // The marker: a solid triangle left of the line, whatever the colours.
        const int markerMiddle = kMainTop + kMainPixels / 6 + (kMainPixels * 2 / 3 + 2) / 2;
        EXPECT_TRUE(Gold(At((kMarkerX + 1) * scale, markerMiddle * scale)));
        EXPECT_GT(Count(kMarkerX, kMainTop, 12, kMainStep - 4, Bright), 20 * scale * scale);
        EXPECT_EQ(Count(kMarkerX, kMainTop + kMainStep, 12, kMainStep - 4, Bright), 0);
        // The canvas shows through dimmed beside the menu.
        EXPECT_TRUE(Near(At(4 * scale, 240 * scale), 0x2D3540, 4)) << std::hex << At(4, 240);
        Keep("menu-" + std::to_string(scale) + "x.png");

        menu_.Press(MenuInput::kDown);
        menu_.Press(MenuInput::kDown);
        Show();
        ExpectHighlightOn(GoldPerLine(kMainTop, kMainStep, kMainLines), 2);
        if (scale == 3) Keep("menu-3x-highlight-effects.png");
    }
}

// Rendered at the output's size, not scaled up from the canvas: at 3x the
// lettering's edges do not fall on 3x3 blocks.
TEST_F(MenuPicture, LetteringAtThreeTimesIsDrawnAtThatSize) {
    Open(3);
    Show();
    int offBlock = 0;
    int lit = 0;
    for (int y = kMainTop * 3; y < (kMainTop + kMainStep * kMainLines) * 3; ++y) {
        for (int x = 136 * 3; x < 560 * 3; ++x) {
            if (!Bright(At(x, y))) continue;
            ++lit;
            offBlock += At(x, y) != At(x - x % 3, y - y % 3) ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 2000);
    EXPECT_GT(offBlock, lit / 10) << "lettering in 3x3 blocks: drawn at the canvas's size";
}

TEST_F(MenuPicture, TheControlsPageWaitingForAKeySaysSo) {
    Open(1);
    for (MenuInput input : {MenuInput::kUp, MenuInput::kUp, MenuInput::kChoose}) menu_.Press(input);
    ASSERT_EQ(menu_.Page(), MenuPage::kControls);
    menu_.Press(MenuInput::kDown);
    Show();
    ExpectHighlightOn(GoldPerLine(kControlsTop, kControlsStep, 11), 1);
    const int footerBefore = Count(0, 440, 640, 30, Bright);
    const int valueBefore = Count(320, kControlsTop + kControlsStep, 160, 24, Gold);

    menu_.Press(MenuInput::kChoose);
    ASSERT_TRUE(menu_.WaitingForKey());
    Show();
    Keep("menu-controls-waiting.png");
    ExpectHighlightOn(GoldPerLine(kControlsTop, kControlsStep, 11), 1);
    // The line's keys give way to the prompt, and the footer says Escape cancels.
    EXPECT_NE(Count(320, kControlsTop + kControlsStep, 160, 24, Gold), valueBefore);
    // The buttons' column stays plain until Right chooses it.
    EXPECT_EQ(Count(490, kControlsTop + kControlsStep, 140, 24, Gold), 0);
    EXPECT_NE(Count(0, 440, 640, 30, Bright), footerBefore);
    EXPECT_GT(Count(0, 440, 640, 30, Bright), 0);
}

}  // namespace
