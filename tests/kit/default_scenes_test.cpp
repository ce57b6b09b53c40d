// The frame's default scenes on the real SDL kit, headless: Z on the title leads
// to the "GAMECLEAR" caption of the default prologue, centred at y 160 in cyan.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "frame/frame_clock.h"
#include "frame/game_frame.h"
#include "kit/sdl_kit.h"

namespace {

TEST(DefaultScenes, ZOnTheTitleShowsTheCyanGameClearCaption) {
    ResetFrameGlobals();
    SdlKitOptions options;
    options.headless.on = true;
    options.scriptedPad = [] { return FrameCount >= 10 ? kPadButton1 : 0; };
    options.scriptedEscape = [] { return false; };
    options.quitRequested = [] { return FrameCount >= 250; };
    std::unique_ptr<SdlKit> kit = CreateSdlKit(options);
    InstallKit(kit.get());

    std::string path =
        (std::filesystem::temp_directory_path() / "trishot-default-prologue.png").string();
    GameFrame frame;
    std::vector<int> states;
    frame.beforeFlip = [&] {
        states.push_back(frame.CurrentState());
        if (FrameCount == 200) {
            ASSERT_TRUE(kit->SaveScreenshot(path)) << kit->LastError();
        }
    };
    EXPECT_EQ(frame.Run(), 0);
    InstallKit(nullptr);
    kit.reset();
    ASSERT_EQ(states.size(), 250u);
    EXPECT_EQ(states[9], kStateTitle);
    EXPECT_EQ(states[10], kStatePrologue);  // changed during iteration 10
    EXPECT_EQ(states[200], kStatePrologue);

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    // Bounding box of the cyan fill.
    int left = shot->w, right = -1, top = shot->h, bottom = -1;
    for (int y = 0; y < shot->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch;
        for (int x = 0; x < shot->w; ++x) {
            const std::uint8_t* p = row + 3 * x;
            if (p[0] < 40 && p[1] > 200 && p[2] > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    SDL_FreeSurface(shot);
    std::remove(path.c_str());
    ASSERT_GE(right, 0) << "no cyan caption";
    EXPECT_NEAR((left + right) / 2.0, 320.0, 6.0);  // centred
    EXPECT_GE(top, 160);                            // drawn from y 160 down
    EXPECT_LT(top, 200);
    EXPECT_GT(right - left, 300);  // nine letters at 100 px
}

}  // namespace
