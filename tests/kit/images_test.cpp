// Image loading and drawing on the headless SDL kit, read back from the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit_test_support.h"

namespace {

// Alpha 0x80 is 128 of 255. Over white, green and blue come out as 255 * (255 - 128) / 255 = 127,
// or 0x7F, which is where the 0xFF7F7F expected from the blended draw comes from.
constexpr std::uint32_t kHalfRed = 0x80FF0000u;
constexpr std::uint32_t kClearBlack = 0x00000000u;

// Every case runs on each drawing target the kit may choose.
class KitImages : public ::testing::TestWithParam<KitRenderer> {
  protected:
    // The kit member is built with the fixture, before SetUp runs, so the check can look at a kit
    // that already exists.
    void SetUp() override { SKIP_IF_RENDERER_UNAVAILABLE(kit); }

    // A white opaque backdrop under the area the test draws on.
    void PaintBackdrop(int x, int y, int w, int h) {
        // The file has to be on disk before the load below. White makes a skipped pixel visible: a
        // pixel that was not drawn reads 0xFFFFFF, one drawn black reads 0.
        WriteBmp(kit.Media().File("white.bmp"), w, h, [](int, int) { return kWhite; });
        const int white = kit->LoadImageFile("media\\white.bmp");
        ASSERT_GE(white, 0);
        ASSERT_EQ(kit->DrawImage(x, y, white, 0), 0);
    }

    // googletest builds a new fixture for each test and parameter, so image handles and draw
    // brightness do not carry over from one test to the next.
    HeadlessKit kit{GetParam()};
};

TEST_P(KitImages, TransparentDrawSkipsBlackAndBlendsAlphaWhileOpaqueDrawCoversEverything) {
    // Row: opaque black, half-transparent red, opaque green, fully transparent black.
    const std::uint32_t row[] = {kOpaqueBlack, kHalfRed, kGreen, kClearBlack};
    WritePng(kit.Media().File("row.png"), 4, 1, [&](int x, int) { return row[x]; });
    PaintBackdrop(0, 0, 20, 20);
    const int image = kit->LoadImageFile("media\\row.png");
    ASSERT_GE(image, 0);
    // The last argument chooses the mode: 1 is the transparent draw, 0 the opaque one. Both rows
    // lie on the same white, five pixels apart, so only the mode differs.
    ASSERT_EQ(kit->DrawImage(0, 0, image, 1), 0);
    ASSERT_EQ(kit->DrawImage(0, 5, image, 0), 0);

    Frame frame = kit.ReadFrame();
    EXPECT_TRUE(Near(frame.At(0, 0), 0xFFFFFF)) << std::hex << frame.At(0, 0);
    EXPECT_TRUE(Near(frame.At(1, 0), 0xFF7F7F)) << std::hex << frame.At(1, 0);
    EXPECT_TRUE(Near(frame.At(2, 0), 0x00FF00)) << std::hex << frame.At(2, 0);
    EXPECT_TRUE(Near(frame.At(3, 0), 0xFFFFFF)) << std::hex << frame.At(3, 0);
    // The opaque row ignores alpha too: half-transparent red lands as full 0xFF0000 and fully
    // transparent black still covers the white.
    EXPECT_EQ(frame.At(0, 5), 0x000000u);
    EXPECT_EQ(frame.At(1, 5), 0xFF0000u);
    EXPECT_EQ(frame.At(2, 5), 0x00FF00u);
    EXPECT_EQ(frame.At(3, 5), 0x000000u);
}

TEST_P(KitImages, BmpBlackIsSkippedOnlyWhenTransparent) {
    WriteBmp(kit.Media().File("dots.bmp"), 2, 1,
             [](int x, int) { return x == 0 ? kOpaqueBlack : kBlue; });
    PaintBackdrop(0, 0, 10, 10);
    const int image = kit->LoadImageFile("media\\dots.bmp");
    ASSERT_GE(image, 0);
    kit->DrawImage(0, 0, image, 1);
    kit->DrawImage(0, 1, image, 0);
    Frame frame = kit.ReadFrame();
    EXPECT_EQ(frame.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(frame.At(1, 0), 0x0000FFu);
    EXPECT_EQ(frame.At(0, 1), 0x000000u);
}

// An 8x8 picture of four 4x4 quadrants: red, green / blue, white.
std::uint32_t Quadrant(int x, int y) {
    // Valid for x and y from 0 to 7 only. Integer division picks the quadrant: (5, 2) gives
    // colours[0][1], green.
    static const std::uint32_t colours[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    return colours[y / 4][x / 4];
}

TEST_P(KitImages, CutImageTakesItsRegionClippedToTheSource) {
    WritePng(kit.Media().File("quads.png"), 8, 8, Quadrant);
    const int whole = kit->LoadImageFile("media\\quads.png");
    ASSERT_GE(whole, 0);
    const int topRight = kit->CutImage(4, 0, 4, 4, whole);
    const int clipped = kit->CutImage(6, 6, 10, 10, whole);  // only 2x2 of it lies inside
    // (2, 2) within topRight is (6, 2) in the whole picture, so green is expected. Counted from
    // the whole picture it would be red, and the check at (301, 101) would fail.
    const int ofCut = kit->CutImage(2, 2, 2, 2, topRight);   // relative to the piece
    ASSERT_GE(topRight, 0);
    ASSERT_GE(clipped, 0);
    ASSERT_GE(ofCut, 0);
    // Three ways to get -1: a negative handle, a handle that was never given out, and a region
    // with no pixel inside the 8x8 source.
    EXPECT_EQ(kit->CutImage(0, 0, 4, 4, -1), -1);
    EXPECT_EQ(kit->CutImage(0, 0, 4, 4, 999), -1);
    EXPECT_EQ(kit->CutImage(20, 20, 4, 4, whole), -1);

    // No backdrop this time: the pixels just past each piece must stay black, which proves its
    // size. The 4x4 piece at x 100 ends at 103, so 104 is the first one outside.
    kit->DrawImage(100, 100, topRight, 0);
    kit->DrawImage(200, 100, clipped, 0);
    kit->DrawImage(300, 100, ofCut, 0);
    Frame frame = kit.ReadFrame();
    EXPECT_EQ(frame.At(100, 100), 0x00FF00u);
    EXPECT_EQ(frame.At(103, 103), 0x00FF00u);
    EXPECT_EQ(frame.At(104, 100), 0x000000u);
    EXPECT_EQ(frame.At(100, 104), 0x000000u);
    EXPECT_EQ(frame.At(201, 101), 0xFFFFFFu);
    EXPECT_EQ(frame.At(202, 100), 0x000000u);
    EXPECT_EQ(frame.At(200, 102), 0x000000u);
    EXPECT_EQ(frame.At(301, 101), 0x00FF00u);
    EXPECT_EQ(frame.At(302, 100), 0x000000u);
}

TEST_P(KitImages, StripCellsRunLeftToRightThenTopToBottom) {
    // Three columns, two rows of 4x4 cells, each its own colour.
    const std::uint32_t cells[] = {0xFF100000u, 0xFF200000u, 0xFF300000u,
                                   0xFF400000u, 0xFF500000u, 0xFF600000u};
    WritePng(kit.Media().File("strip.png"), 12, 8,
             [&](int x, int y) { return cells[(y / 4) * 3 + x / 4]; });
    int handles[5] = {-1, -1, -1, -1, -1};
    // Five cells are asked of a grid of six, so a count below columns times rows is accepted.
    ASSERT_EQ(kit->LoadImageStrip("media\\strip.png", 5, 3, 2, 4, 4, handles), 0);
    for (int i = 0; i < 5; ++i) kit->DrawImage(10 * i, 50, handles[i], 0);
    Frame frame = kit.ReadFrame();
    for (int i = 0; i < 5; ++i) {
        // Frame pixels carry no alpha, so the mask drops the 0xFF byte of the source colour.
        EXPECT_EQ(frame.At(10 * i + 1, 51), cells[i] & 0xFFFFFFu) << "cell " << i;
        EXPECT_EQ(frame.At(10 * i + 4, 51), 0u) << "cell " << i << " is 4 wide";
    }

    int tooMany[7];
    // Seven cells do not fit 3 * 2 = 6. The next call fails on size instead: three columns of 5
    // need 15 pixels and the sheet has 12.
    EXPECT_EQ(kit->LoadImageStrip("media\\strip.png", 7, 3, 2, 4, 4, tooMany), -1);
    int tooLarge[6];
    EXPECT_EQ(kit->LoadImageStrip("media\\strip.png", 6, 3, 2, 5, 4, tooLarge), -1);
}

TEST_P(KitImages, RotatedDrawTurnsClockwiseAboutTheCentreAndScales) {
    // 20x10: red left half, blue right half.
    WritePng(kit.Media().File("bar.png"), 20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
    const int bar = kit->LoadImageFile("media\\bar.png");
    ASSERT_GE(bar, 0);
    // The angle is in radians. Turned, the 20x10 bar is 10 wide and 20 high, about x 95 to 105 and
    // y 90 to 110, so (107, 100) and (100, 111) lie outside.
    kit->DrawImageRotated(100, 100, 1.0, std::numbers::pi / 2, bar, 1, 0);
    kit->DrawImageRotated(300, 100, 2.0, 0.0, bar, 1, 0);
    Frame frame = kit.ReadFrame();
    // A quarter turn clockwise on screen puts the right end at the bottom.
    EXPECT_EQ(frame.At(100, 106), 0x0000FFu);
    EXPECT_EQ(frame.At(100, 93), 0xFF0000u);
    // At y 100 this point lies on the seam between red and blue, so it is only required to be
    // drawn, in whatever colour.
    EXPECT_EQ(frame.At(96, 100) != 0, true);
    EXPECT_EQ(frame.At(107, 100), 0u);
    EXPECT_EQ(frame.At(100, 111), 0u);
    // Doubled: 40x20 centred on (300, 100).
    EXPECT_EQ(frame.At(281, 100), 0xFF0000u);
    EXPECT_EQ(frame.At(318, 91), 0x0000FFu);
    EXPECT_EQ(frame.At(278, 100), 0u);
    EXPECT_EQ(frame.At(300, 111), 0u);
}

TEST_P(KitImages, BrightnessTintsLaterDrawsUntilChanged) {
    WritePng(kit.Media().File("white.png"), 2, 2, [](int, int) { return kWhite; });
    const int white = kit->LoadImageFile("media\\white.png");
    ASSERT_GE(white, 0);
    kit->SetDrawBrightness(128, 255, 0);
    kit->DrawImage(0, 0, white, 1);
    kit->DrawImage(10, 0, white, 0);
    kit->SetDrawBrightness(300, -5, 255);  // clamped
    // The position is the centre, so the 2x2 picture at (21, 1) covers x 20 to 21 and y 0 to 1,
    // and (20, 0) is its top left pixel. Clamping turns 300, -5, 255 into 255, 0, 255.
    kit->DrawImageRotated(21, 1, 1.0, 0.0, white, 1, 0);
    kit->SetDrawBrightness(255, 255, 255);
    kit->DrawImage(30, 0, white, 1);
    Frame frame = kit.ReadFrame();
    // White times 128 / 255 is 0x80; the tolerance of 1 leaves room for each renderer's rounding.
    EXPECT_TRUE(Near(frame.At(0, 0), 0x80FF00, 1)) << std::hex << frame.At(0, 0);
    EXPECT_TRUE(Near(frame.At(10, 0), 0x80FF00, 1)) << std::hex << frame.At(10, 0);
    EXPECT_EQ(frame.At(20, 0), 0xFF00FFu);
    EXPECT_EQ(frame.At(30, 0), 0xFFFFFFu);
}

TEST_P(KitImages, FailedLoadsGiveMinusOneAndRecordTheGamePath) {
    WriteBytes(kit.Media().File("broken.png"), "this is not a picture");
    WritePng(kit.Media().File("good.png"), 1, 1, [](int, int) { return kWhite; });
    struct Case {
        const char* path;
    };
    const Case cases[] = {
        {"media\\missing.png"},
        {"media\\broken.png"},
        {"media\\..\\good.png"},
        {""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit->LoadImageFile(c.path), -1) << c.path;
        // The failure is recorded as the game wrote the path, backslashes included, not as a file
        // system path.
        EXPECT_STREQ(kit->LastLoadFailure(), c.path);
        int handles[1] = {-1};
        EXPECT_EQ(kit->LoadImageStrip(c.path, 1, 1, 1, 1, 1, handles), -1) << c.path;
        EXPECT_EQ(handles[0], -1);
    }
    EXPECT_GE(kit->LoadImageFile("media\\good.png"), 0);
}

TEST_P(KitImages, ClearScreenFillsBlackAndScreenshotIsTheWholeBackBuffer) {
    // White over the whole frame first, so that black in opposite corners can only come from the
    // clear.
    PaintBackdrop(0, 0, 640, 480);
    kit->ClearScreen();
    Frame frame = kit.ReadFrame();
    ASSERT_EQ(frame.Width(), 640);
    ASSERT_EQ(frame.Height(), 480);
    EXPECT_EQ(frame.At(0, 0), 0u);
    EXPECT_EQ(frame.At(639, 479), 0u);
    EXPECT_EQ(kit->SetDrawTarget(kDrawTargetBack), 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, KitImages, ::testing::ValuesIn(KitRenderers()),
                         KitRendererName);

}  // namespace
