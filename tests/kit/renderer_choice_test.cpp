// The window's renderer is chosen by what it really is, under the offscreen
// video driver (Mesa's GL there is llvmpipe, a CPU rasteriser).
#include "kit/sdl/video/renderer_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/sdl/video/video.h"
#include "kit_test_support.h"

namespace {

// Checks how a renderer is judged, first by the GL renderer string alone and then by opening real
// windows and an offscreen target. A GL renderer that runs on the CPU is refused in favour of
// SDL's own software renderer, unless the render driver hint names one. Results depend on the
// machine, so tests that need a missing GPU or a certain driver skip themselves when that does not
// hold.
TEST(RendererChoice, CpuRasterisersAreKnownByTheirGlRendererString) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // The AMD string mentions LLVM just as llvmpipe's does, yet is hardware, so "LLVM" alone must
    // not decide. An empty string counts as not software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

class WindowRenderer : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    // The target closes while the video subsystem is still up. The hint is global to SDL, so it is
    // reset here or it would steer the next test's renderer.
    void TearDown() override {
        const GlDriverLeaksIgnored driverLeaks;
        video.Close();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    VideoTarget video;
    std::string error;
};

TEST_F(WindowRenderer, WithoutAGpuAWindowGetsTheSoftwareRenderer) {
    if (HasGpuDevice()) GTEST_SKIP() << "this machine has a GPU device";
    ASSERT_TRUE(video.OpenWindow("test", kScreenWidth, kScreenHeight, false, error, true)) << error;
    EXPECT_EQ(video.RendererName(), "software");
    EXPECT_TRUE(video.SoftwareRenderer());
}

TEST_F(WindowRenderer, AnAcceleratedRendererOnACpuRasteriserIsRefused) {
    if (HasGpuDevice()) GTEST_SKIP() << "this machine has a GPU device";
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const GlDriverLeaksIgnored driverLeaks;
    SDL_Renderer* renderer = CreateHardwareRenderer(window);
    EXPECT_EQ(renderer, nullptr);
    // Reached only when the check above has failed; the renderer goes before the window it draws
    // to.
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

TEST_F(WindowRenderer, TheRenderDriverHintStillChooses) {
    // Set before OpenWindow, because the renderer is chosen there.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    {
        const GlDriverLeaksIgnored driverLeaks;
        ASSERT_TRUE(video.OpenWindow("test", kScreenWidth, kScreenHeight, false, error, true))
            << error;
    }
    if (video.RendererName() != "opengles2") GTEST_SKIP() << "no opengles2 here";
    // There is no GPU check in this test: a driver picked by the hint is kept and reported as not
    // software even where its GL runs on the CPU.
    EXPECT_FALSE(video.SoftwareRenderer());
}

TEST_F(WindowRenderer, HeadlessIsTheSoftwareRendererOnItsOwnSurface) {
    ASSERT_TRUE(video.OpenOffscreen(error)) << error;
    EXPECT_EQ(video.RendererName(), "software");
    EXPECT_TRUE(video.SoftwareRenderer());
    // Offscreen there is no window at all, so callers must expect null here.
    EXPECT_EQ(video.Window(), nullptr);
}

}  // namespace
