// Fonts, text drawing with outline, the debug print, and the start-up refusals.
#include <gtest/gtest.h>
#include <stdlib.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <string>
#include <vector>

#include "kit/sys/instance_lock.h"
#include "kit_test_support.h"

namespace {

// Bounding box of pixels of one colour (within tolerance) in a region.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

Box FindColour(const Frame& frame, std::uint32_t rgb, int x0, int y0, int x1, int y1) {
    Box box;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!Near(frame.At(x, y), rgb, 8)) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    }
    return box;
}

TEST(KitText, WidthCountsTheGivenBytesAndGrowsWithSize) {
    HeadlessKit kit;
    const int big = kit->CreateFontToHandle(nullptr, 100, 9, 1, -1, -1, 0, -1, -1);
    const int small = kit->CreateFontToHandle(nullptr, 32, 9, 0, -1, -1, 0, -1, -1);
    ASSERT_GE(big, 0);
    ASSERT_GE(small, 0);
    const int whole = kit->GetTextWidthWithFont("GAMECLEAR", 9, big, 0);
    const int part = kit->GetTextWidthWithFont("GAMECLEAR", 4, big, 0);
    const int smallWhole = kit->GetTextWidthWithFont("GAMECLEAR", 9, small, 0);
    // The big caption is meant to fit the 640-pixel screen.
    EXPECT_GT(whole, 300);
    EXPECT_LT(whole, 640);
    EXPECT_GT(part, 0);
    EXPECT_LT(part, whole);
    EXPECT_EQ(part, kit->GetTextWidthWithFont("GAME", -1, big, 0));
    EXPECT_LT(smallWhole * 2, whole);
    EXPECT_EQ(kit->GetTextWidthWithFont("", 0, big, 0), 0);
    EXPECT_EQ(kit->GetTextWidthWithFont("X", 1, 99, 0), -1);
}

// The cases that read pixels back run on each drawing target the kit may choose.
class KitTextPixels : public ::testing::TestWithParam<KitRenderer> {
  protected:
    void SetUp() override { SKIP_IF_RENDERER_UNAVAILABLE(kit); }

    HeadlessKit kit{GetParam()};
};

TEST_P(KitTextPixels, OutlinedTextHasItsEdgeColourAroundTheFill) {
    const int outlined = kit->CreateFontToHandle(nullptr, 32, 9, 1, -1, -1, 0, -1, -1);
    const int plain = kit->CreateFontToHandle(nullptr, 32, 9, 0, -1, -1, 0, -1, -1);
    ASSERT_GE(outlined, 0);
    const KitColor white = kit->MakeColor(255, 255, 255);
    const KitColor red = kit->MakeColor(255, 0, 0);
    EXPECT_EQ(red, 0xFF0000u);
    EXPECT_EQ(kit->MakeColor(300, 128, -4), 0xFF8000u);
    ASSERT_EQ(kit->DrawTextWithFont(100, 100, "HIT", white, outlined, red, 0), 0);
    ASSERT_EQ(kit->DrawTextWithFont(100, 300, "HIT", white, plain, red, 0), 0);
    // Drawn again from the cache, in another place.
    ASSERT_EQ(kit->DrawTextWithFont(400, 100, "HIT", white, outlined, red, 0), 0);
    EXPECT_EQ(kit->DrawTextWithFont(0, 0, "HIT", white, 77, red, 0), -1);
    Frame frame = kit.ReadFrame();

    const Box fill = FindColour(frame, 0xFFFFFF, 90, 90, 300, 200);
    const Box edge = FindColour(frame, 0xFF0000, 90, 90, 300, 200);
    ASSERT_GT(fill.count, 20);
    ASSERT_GT(edge.count, 20);
    // Top-left at (100, 100): the fill starts near there, the edge just outside it.
    EXPECT_GE(fill.left, 100);
    EXPECT_LT(fill.left, 106);
    EXPECT_GE(fill.top, 100);
    EXPECT_LT(edge.left, fill.left);
    EXPECT_LT(edge.top, fill.top);
    EXPECT_GT(edge.right, fill.right);
    EXPECT_GT(edge.bottom, fill.bottom);
    // Height about the requested pixel size.
    EXPECT_LE(fill.bottom - fill.top, 32);
    EXPECT_GE(fill.bottom - fill.top, 16);

    const Box copy = FindColour(frame, 0xFFFFFF, 390, 90, 600, 200);
    EXPECT_EQ(copy.count, fill.count);
    EXPECT_EQ(FindColour(frame, 0xFF0000, 90, 290, 300, 400).count, 0);  // plain: no edge
    EXPECT_GT(FindColour(frame, 0xFFFFFF, 90, 290, 300, 400).count, 20);
    // No antialiasing: every lit pixel is exactly one of the two colours.
    for (int y = 90; y < 200; ++y) {
        for (int x = 90; x < 300; ++x) {
            const std::uint32_t p = frame.At(x, y);
            ASSERT_TRUE(p == 0 || p == 0xFFFFFF || p == 0xFF0000) << x << "," << y << " " << p;
        }
    }
}

TEST(KitText, NoMoreThanFortyFonts) {
    HeadlessKit kit;
    for (int i = 0; i < 40; ++i) {
        ASSERT_GE(kit->CreateFontToHandle(nullptr, 12, -1, -1, -1, -1, 0, -1, -1), 0) << i;
    }
    EXPECT_EQ(kit->CreateFontToHandle(nullptr, 12, -1, -1, -1, -1, 0, -1, -1), -1);
}

TEST_P(KitTextPixels, DebugPrintStaysOnEveryLaterFrame) {
    EXPECT_EQ(FindColour(kit.ReadFrame(), 0xFFFFFF, 0, 0, 300, 40).count, 0);
    kit->PrintDebugText("HarfMode");
    kit->PrintDebugText("HarfMode");
    kit->FlipScreen();
    kit->ClearScreen();
    const Box oneLine = FindColour(kit.ReadFrame(), 0xFFFFFF, 0, 0, 640, 60);
    EXPECT_GT(oneLine.count, 30);
    EXPECT_LT(oneLine.left, 4);
    EXPECT_LT(oneLine.bottom, 20);
    EXPECT_GT(oneLine.right, 100);  // both prints on one line
    kit->FlipScreen();
    kit->ClearScreen();
    kit->PrintDebugText("\nsecond");
    const Box twoLines = FindColour(kit.ReadFrame(), 0xFFFFFF, 0, 0, 640, 60);
    EXPECT_GT(twoLines.bottom, 20);
}

INSTANTIATE_TEST_SUITE_P(Renderers, KitTextPixels, ::testing::ValuesIn(KitRenderers()),
                         KitRendererName);

// The window opens at the first flip (the game's calibration starts with the
// ask): a displayless driver is refused there, through startFailed.
TEST(KitStart, WindowModeRefusesADisplaylessVideoDriverAtTheFirstFlip) {
    // The tests run with SDL_VIDEODRIVER=offscreen.
    std::vector<std::string> heard;
    SdlKitOptions options;
    options.window.startFailed = [&heard](const std::string& why) { heard.push_back(why); };
    auto kit = CreateSdlKit(options);
    ASSERT_EQ(kit->InitializeKit(), 0) << kit->LastError();
    EXPECT_GE(kit->GetTimeMs(), 0);
    EXPECT_EQ(kit->FlipScreen(), -1);
    EXPECT_EQ(heard, std::vector<std::string>{"no display (use --headless)"});
    EXPECT_EQ(kit->LastError(), "no display (use --headless)");
    // Stopped for good: nothing opens again, nothing more is heard.
    EXPECT_EQ(kit->ProcessMessage(), -1);
    EXPECT_EQ(kit->LoadImageFile("media\\a.png"), -1);
    EXPECT_EQ(kit->FlipScreen(), -1);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(kit->FinalizeKit(), 0);
    // The one-copy lock went with it: the next start is not refused for it.
    auto next = CreateSdlKit(SdlKitOptions{});
    EXPECT_EQ(next->InitializeKit(), 0) << next->LastError();
    EXPECT_EQ(next->FinalizeKit(), 0);
}

TEST(KitStart, HeadlessNeedsNoVideoDriver) {
    const char* old = getenv("SDL_VIDEODRIVER");
    const std::string saved = old != nullptr ? old : "";
    SetEnv("SDL_VIDEODRIVER", "nosuchdriver");
    {
        HeadlessKit kit;
        kit->ClearScreen();
        EXPECT_EQ(kit->FlipScreen(), 0);
    }
    SetEnv("SDL_VIDEODRIVER", saved.c_str());
}

TEST(KitStart, OnlyOneCopyHoldsTheInstanceLock) {
    TempDir runtime;
    const char* old = getenv("XDG_RUNTIME_DIR");
    const std::string saved = old != nullptr ? old : "";
    SetEnv("XDG_RUNTIME_DIR", runtime.Path().c_str());
#ifdef _WIN32
    EXPECT_EQ(InstanceLock::LockPath(), "Local\\trishot-instance");
#else
    EXPECT_EQ(InstanceLock::LockPath(),
              runtime.Path() + "/trishot-" + std::to_string(getuid()) + ".lock");
#endif
    InstanceLock first, second;
    std::string error;
    EXPECT_TRUE(first.Acquire(error)) << error;
    EXPECT_FALSE(second.Acquire(error));
    EXPECT_EQ(error, "already running");
    first.Release();
    EXPECT_TRUE(second.Acquire(error)) << error;
    if (old != nullptr) {
        SetEnv("XDG_RUNTIME_DIR", saved.c_str());
    } else {
        UnsetEnv("XDG_RUNTIME_DIR");
    }
}

TEST(KitStart, MessageBoxWithoutAWindowGoesToStderr) {
    HeadlessKit kit;
    testing::internal::CaptureStderr();
    kit->ShowMessageBox("メッセージ", "ファイル読み込みエラー");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "メッセージ: ファイル読み込みエラー\n");
}

}  // namespace
