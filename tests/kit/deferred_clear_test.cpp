// The deferred clear's column bookkeeping, and its pixels on every renderer:
// the same frame as with a full clear.
#include "kit/sdl/video/deferred_clear.h"

#include <gtest/gtest.h>

#include <numbers>

#include "kit_test_support.h"

namespace {

using Runs = std::vector<std::pair<int, int>>;

TEST(ColumnCoverage, MergesRunsAndReportsTheGapsLeft) {
    struct Case {
        Runs added;
        Runs gaps;
    };
    const Case cases[] = {
        {{}, {{0, 640}}},
        {{{0, 640}}, {}},
        {{{-100, 540}, {540, 1180}}, {}},  // a scrolling background in two pieces
        {{{540, 1180}, {-100, 540}}, {}},  // in either order
        {{{-100, 500}, {560, 1200}}, {{500, 560}}},
        {{{100, 200}, {300, 400}, {150, 350}}, {{0, 100}, {400, 640}}},
        {{{700, 900}, {-50, -1}}, {{0, 640}}},  // off screen
    };
    for (const Case& c : cases) {
        ColumnCoverage coverage(640);
        for (const auto& [left, right] : c.added) coverage.Add(left, right);
        EXPECT_EQ(coverage.Gaps(), c.gaps);
        EXPECT_EQ(coverage.Complete(), c.gaps.empty());
    }
}

class DeferredClearPixels : public ::testing::TestWithParam<KitRenderer> {
  protected:
    void SetUp() override { SKIP_IF_RENDERER_UNAVAILABLE(kit); }

    int Load(const char* name, int w, int h, const PixelFunction& pixel) {
        WritePng(kit.Media().File(name), w, h, pixel);
        return kit->LoadImageFile((std::string("media\\") + name).c_str());
    }

    HeadlessKit kit{GetParam()};
};

TEST_P(DeferredClearPixels, UncoveredColumnsAreBlackAndCoveredOnesShowTheBackground) {
    const int red = Load("red.png", 200, 480, [](int, int) { return kRed; });
    const int green = Load("green.png", 20, 20, [](int, int) { return kGreen; });
    ASSERT_GE(red, 0);
    ASSERT_GE(green, 0);
    // Frame 1: paint white everywhere, so a missing clear would show.
    const int white = Load("white.png", 640, 480, [](int, int) { return kWhite; });
    kit->DrawImage(0, 0, white, 0);
    kit->FlipScreen();
    // Frame 2: two full-height opaque pieces, then a small sprite and a
    // transparent draw of the opaque picture (it covers as well).
    kit->ClearScreen();
    kit->DrawImage(-50, 0, red, 0);
    kit->DrawImage(400, 0, red, 1);
    kit->DrawImage(300, 100, green, 1);
    Frame frame = kit.ReadFrame();
    EXPECT_EQ(frame.At(0, 0), 0xFF0000u);
    EXPECT_EQ(frame.At(149, 479), 0xFF0000u);
    EXPECT_EQ(frame.At(150, 0), 0x000000u);
    EXPECT_EQ(frame.At(399, 479), 0x000000u);
    EXPECT_EQ(frame.At(300, 100), 0x00FF00u);
    EXPECT_EQ(frame.At(400, 240), 0xFF0000u);
    EXPECT_EQ(frame.At(599, 240), 0xFF0000u);
    EXPECT_EQ(frame.At(600, 240), 0x000000u);
}

TEST_P(DeferredClearPixels, AFullScreenBackgroundAfterAClearIsAllThatShows) {
    const int white = Load("white.png", 640, 480, [](int, int) { return kWhite; });
    const int blue = Load("blue.png", 640, 480, [](int, int) { return kBlue; });
    kit->DrawImage(0, 0, white, 0);
    kit->FlipScreen();
    kit->ClearScreen();
    kit->DrawImage(0, 0, blue, 0);
    Frame frame = kit.ReadFrame();
    EXPECT_EQ(frame.At(0, 0), 0x0000FFu);
    EXPECT_EQ(frame.At(639, 479), 0x0000FFu);
}

TEST_P(DeferredClearPixels, ATurnedOpaquePictureLeavesItsCornersUnpainted) {
    const int white = Load("white.png", 640, 480, [](int, int) { return kWhite; });
    const int bar = Load("bar.png", 40, 10, [](int, int) { return kRed; });
    kit->ClearScreen();
    kit->DrawImage(0, 0, white, 0);
    kit->DrawImageRotated(100, 100, 1.0, std::numbers::pi / 4, bar, 1, 0);
    Frame frame = kit.ReadFrame();
    EXPECT_EQ(frame.At(100, 100), 0xFF0000u);
    // The corners of the bar's bounding box stay white.
    EXPECT_EQ(frame.At(82, 82), 0xFFFFFFu);
    EXPECT_EQ(frame.At(117, 82), 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Renderers, DeferredClearPixels, ::testing::ValuesIn(KitRenderers()),
                         KitRendererName);

}  // namespace
