// Headless frames nobody looks at are not drawn, yet every call is answered
// as if they were, and the next frame that is looked at is whole.
#include <gtest/gtest.h>

#include "kit_test_support.h"

namespace {

// Runs the same kind of frame with and without the frameWanted callback agreeing to it, and
// compares return values, time and pixels. The fixture's flag is what the callback answers, so a
// test switches drawing off and on by assigning it. It does so only between frames, after a flip
// and before the next clear.
class KitDrawGate : public ::testing::Test {
  protected:
    static SdlKitOptions Gated(bool& wanted) {
        SdlKitOptions options;
        // Captured by reference, so a later change of the flag reaches the kit that is already
        // running.
        options.headless.frameWanted = [&wanted] { return wanted; };
        return options;
    }

    int Load(const char* name, std::uint32_t colour) {
        WritePng(kit.Media().File(name), 8, 8, [colour](int, int) { return colour; });
        return kit->LoadImageFile((std::string("media\\") + name).c_str());
    }

    // Must stay above the kit: members are built in this order and destroyed in reverse, so the
    // flag outlives the callback that reads it.
    bool wanted = true;
    HeadlessKit kit{Gated(wanted)};
};

TEST_F(KitDrawGate, UnwantedFramesAnswerEveryCallAsDrawnFramesDo) {
    const int red = Load("red.png", kRed);
    const int font = kit->CreateFontToHandle(nullptr, 16, -1, 0, -1, -1, 0, -1, -1);
    ASSERT_GE(red, 0);
    ASSERT_GE(font, 0);
    struct Answers {
        int draw, drawBad, rotated, rotatedBad, text, textBad, width, clear, flip;
        // Compares all nine answers, so a difference in any one call fails the test.
        bool operator==(const Answers&) const = default;
    };
    auto frame = [&] {
        Answers a;
        a.clear = kit->ClearScreen();
        a.draw = kit->DrawImage(0, 0, red, 1);
        // Bad handles are part of the comparison: a skipped frame must still report the failure,
        // not just return success early.
        a.drawBad = kit->DrawImage(0, 0, 999, 1);
        a.rotated = kit->DrawImageRotated(40, 40, 1.0, 0.5, red, 1, 0);
        a.rotatedBad = kit->DrawImageRotated(40, 40, 1.0, 0.5, -1, 1, 0);
        a.text = kit->DrawTextWithFont(0, 20, "SCORE", 0xFFFFFF, font, 0, 0);
        a.textBad = kit->DrawTextWithFont(0, 20, "SCORE", 0xFFFFFF, 7, 0, 0);
        a.width = kit->GetTextWidthWithFont("SCORE", -1, font, 0);
        a.flip = kit->FlipScreen();
        return a;
    };
    const Answers drawn = frame();
    const int msAfterDrawn = kit->GetTimeMs();
    wanted = false;
    const Answers skipped = frame();
    EXPECT_EQ(skipped, drawn);
    // Equality alone would also hold if both frames answered wrongly, so a few values are pinned.
    EXPECT_EQ(drawn.draw, 0);
    EXPECT_EQ(drawn.drawBad, -1);
    EXPECT_GT(drawn.width, 0);
    EXPECT_GT(kit->GetTimeMs(), msAfterDrawn) << "the virtual clock runs on flips, drawn or not";
}

TEST_F(KitDrawGate, AnUnwantedFrameCannotBeSavedAndLeavesNothingBehind) {
    const int red = Load("red.png", kRed);
    const int green = Load("green.png", kGreen);
    wanted = false;
    kit->ClearScreen();
    // Covers x 0 to 7 and y 60 to 67, clear of the green picture, so the pixel read at (2, 62) can
    // only be red if this draw leaked.
    kit->DrawImage(0, 60, red, 0);
    EXPECT_FALSE(kit->SaveScreenshot(kit.Media().File("no.png")));
    EXPECT_FALSE(kit->LastError().empty());
    kit->PrintDebugText("LOG");  // kept for the frames that are drawn
    kit->FlipScreen();

    wanted = true;
    kit->ClearScreen();
    kit->DrawImage(20, 30, green, 0);
    Frame frame = kit.ReadFrame();
    EXPECT_EQ(frame.At(24, 34), 0x00FF00u);
    EXPECT_EQ(frame.At(2, 62), 0x000000u) << "a skipped draw reached the target";
    int lit = 0;  // the debug log at the top left
    for (int y = 0; y < 16; ++y) {
        // Neither picture reaches this 40 by 16 area, so light pixels here come from the log; the
        // tolerance of 40 lets in slightly darker glyph edges.
        for (int x = 0; x < 40; ++x) lit += Near(frame.At(x, y), 0xFFFFFF, 40) ? 1 : 0;
    }
    EXPECT_GT(lit, 5);
}

}  // namespace
