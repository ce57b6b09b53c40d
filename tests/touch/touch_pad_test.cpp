// The touch controls' logic: the floating stick's eight directions and dead
// zone, fingers held together, the layout beside or over the picture, when
// the controls show, and presses too short for one pump.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "kit/touch/touch_pad.h"

namespace {

// A phone in landscape: 844x390 with the picture fit to the height (520x390 in the middle).
constexpr TouchArea kPhonePicture = {162, 0, 520, 390};
// A 640x480 window: no bars at all.
constexpr TouchArea kWholeOutput = {0, 0, 640, 480};

TEST(TouchStick, EightDirectionsAndADeadZone) {
    struct Case {
        int dx, dy;
        int bits;
    };
    const int dead = 20;
    const Case cases[] = {
        {0, 0, 0},
        {20, 0, 0},  // on the dead zone's edge: still nothing
        {0, -20, 0},
        {14, 14, 0},  // 19.8 from the centre
        {21, 0, kPadRight},
        {-21, 0, kPadLeft},
        {0, 21, kPadDown},  // y grows downwards
        {0, -21, kPadUp},
        {30, 30, kPadRight | kPadDown},
        {-30, 30, kPadLeft | kPadDown},
        {-30, -30, kPadLeft | kPadUp},
        {30, -30, kPadRight | kPadUp},
        // The borders between sectors lie at 22.5 degrees off each axis.
        {100, 41, kPadRight},             // 22.3 degrees
        {100, 42, kPadRight | kPadDown},  // 22.8 degrees
        {41, -100, kPadUp},               // 22.3 degrees off up
        {42, -100, kPadUp | kPadRight},
        {-100, -1, kPadLeft},  // just either side of straight left
        {-100, 1, kPadLeft},
        {1000, 1, kPadRight},  // far past the travel: still a direction
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StickDirection(c.dx, c.dy, dead), c.bits) << c.dx << "," << c.dy;
    }
}

TEST(TouchStick, TheCentreStaysWhereTheThumbLandedWhileHeld) {
    TouchStick stick;
    stick.Press(100, 200);
    stick.Move(160, 200);
    EXPECT_EQ(stick.Bits(20), kPadRight);
    // However far and long the thumb goes, it never pulls the centre along.
    stick.Move(400, 200);
    stick.Move(110, 200);
    EXPECT_EQ(stick.CentreX(), 100);
    EXPECT_EQ(stick.Bits(20), 0);
    stick.Move(70, 200);
    EXPECT_EQ(stick.Bits(20), kPadLeft);
    stick.Release();
    EXPECT_EQ(stick.Bits(20), 0);
    stick.Press(300, 100);  // a new touch: a new centre
    EXPECT_EQ(stick.CentreX(), 300);
}

TEST(TouchLayout, BesideThePictureWhereTheBarsHoldThemUnderItInPortraitOverItWhereNot) {
    enum Where { kBeside, kBelow, kOver };
    struct Case {
        int outW, outH;
        TouchArea canvas;
        TouchSize size;
        Where where;
    };
    const Case cases[] = {
        {844, 390, kPhonePicture, TouchSize::kSmall, kBeside},
        {844, 390, kPhonePicture, TouchSize::kMedium, kBeside},
        {844, 390, kPhonePicture, TouchSize::kLarge, kOver},  // 2x(48+24) > 162
        {640, 480, kWholeOutput, TouchSize::kSmall, kOver},
        {1920, 1080, {240, 0, 1440, 1080}, TouchSize::kMedium, kOver},  // 240 < 2x(108+54)
        {2400, 1080, {480, 0, 1440, 1080}, TouchSize::kMedium, kBeside},
        // Portrait phones, the picture across the width in the middle, at twice CSS pixels.
        {780, 1688, {0, 551, 780, 585}, TouchSize::kMedium, kBelow},
        {780, 1688, {0, 551, 780, 585}, TouchSize::kLarge, kBelow},
        {720, 1280, {0, 370, 720, 540}, TouchSize::kMedium, kOver},  // 370 < 5.5x72
        {720, 1280, {0, 370, 720, 540}, TouchSize::kSmall, kBelow},
    };
    for (const Case& c : cases) {
        const TouchLayout layout = LayOutTouch(c.outW, c.outH, c.canvas, c.size, true);
        const std::string screen = std::to_string(c.outW) + "x" + std::to_string(c.outH);
        EXPECT_EQ(layout.overPicture, c.where == kOver) << screen;
        EXPECT_EQ(layout.below, c.where == kBelow) << screen;
        ASSERT_EQ(layout.buttons.size(), 4u);
        const int pictureRight = c.canvas.x + c.canvas.w;
        const int pictureBottom = c.canvas.y + c.canvas.h;
        for (const TouchButtonPlace& button : layout.buttons) {
            // Every control is on the output, and the game's buttons on the right half.
            EXPECT_GE(button.cx - button.radius, 0);
            EXPECT_LE(button.cx + button.radius, c.outW);
            EXPECT_GE(button.cy - button.radius, 0);
            EXPECT_LE(button.cy + button.radius, c.outH);
            if (button.control != TouchControl::kPause || c.where != kBelow) {
                EXPECT_GT(button.cx, c.outW / 2);
            }
            if (c.where == kBeside && button.control != TouchControl::kPause) {
                EXPECT_GE(button.cx - button.radius, pictureRight) << button.label;
            }
            if (c.where == kBelow) {
                EXPECT_GE(button.cy - button.radius, pictureBottom) << button.label;
            }
            // No two controls' discs meet.
            for (const TouchButtonPlace& other : layout.buttons) {
                if (&other == &button) continue;
                const long long dx = other.cx - button.cx, dy = other.cy - button.cy;
                const long long apart = other.radius + button.radius;
                EXPECT_GE(dx * dx + dy * dy, apart * apart)
                    << screen << " " << button.label << " meets " << other.label;
            }
        }
        // The stick's ring at rest is on the output.
        EXPECT_GE(layout.stickRestX - layout.stickTravel, 0) << screen;
        EXPECT_LE(layout.stickRestY + layout.stickTravel, c.outH) << screen;
        if (c.where == kBeside) {
            EXPECT_LE(layout.stickRestX + layout.stickTravel, c.canvas.x);
        }
        if (c.where == kBelow) {
            EXPECT_GE(layout.stickRestY - layout.stickTravel, pictureBottom) << screen;
            EXPECT_LE(layout.stickRestX + layout.stickTravel, c.outW / 2) << screen;
        }
    }
}

TEST(TouchLayout, TheSizesGrowInOrderAndCIsThereOnlyWhenUsed) {
    int last = 0;
    for (const TouchSizeRow& row : TouchSizeTable()) {
        const TouchLayout layout = LayOutTouch(844, 390, kPhonePicture, row.size, false);
        EXPECT_GT(layout.buttons[0].radius, last);
        last = layout.buttons[0].radius;
        for (const TouchButtonPlace& button : layout.buttons)
            EXPECT_NE(button.control, TouchControl::kThird);
        EXPECT_EQ(layout.deadZone, layout.stickTravel * kDeadZonePerMille / 1000);
    }
}

class TouchPadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pad_.SetLayout(LayOutTouch(844, 390, kPhonePicture, TouchSize::kMedium, true));
    }
    const TouchButtonPlace& Button(TouchControl control) const {
        for (const TouchButtonPlace& button : pad_.Layout().buttons) {
            if (button.control == control) return button;
        }
        return pad_.Layout().buttons.front();
    }
    void Tap(std::int64_t finger, TouchControl control) {
        pad_.Down(finger, Button(control).cx, Button(control).cy);
        pad_.Up(finger);
    }
    TouchPad pad_;
};

TEST_F(TouchPadTest, TwoFingersMoveAndFireAtOnce) {
    const TouchButtonPlace& fire = Button(TouchControl::kFire);
    EXPECT_EQ(pad_.Down(1, 80, 300), TouchPad::Landed::kStick);
    pad_.Move(1, 80, 200);
    EXPECT_EQ(pad_.Down(2, fire.cx, fire.cy), TouchPad::Landed::kButton);
    pad_.NewPump();
    EXPECT_EQ(pad_.Bits(), kPadUp | kPadButton1);
    // A second finger on the left half while the stick is held is not another stick.
    EXPECT_EQ(pad_.Down(3, 200, 100), TouchPad::Landed::kNothing);
    pad_.Up(1);
    pad_.NewPump();
    EXPECT_EQ(pad_.Bits(), kPadButton1);
    // The ice-and-thunder button slid onto from fire holds it instead.
    const TouchButtonPlace& special = Button(TouchControl::kSpecial);
    pad_.Move(2, special.cx, special.cy);
    pad_.NewPump();
    EXPECT_EQ(pad_.Bits(), kPadButton2);
    pad_.Up(2);
    pad_.Up(3);
    pad_.NewPump();
    EXPECT_EQ(pad_.Bits(), 0);
}

TEST_F(TouchPadTest, ATapBetweenTwoPumpsCountsForExactlyOne) {
    Tap(1, TouchControl::kFire);
    EXPECT_EQ(pad_.Bits(), kPadButton1);
    pad_.NewPump();
    EXPECT_EQ(pad_.Bits(), 0);
    // A flick of the stick too.
    pad_.Down(2, 100, 200);
    pad_.Move(2, 100, 300);
    pad_.Up(2);
    EXPECT_EQ(pad_.Bits(), kPadDown);
    pad_.NewPump();
    EXPECT_EQ(pad_.Bits(), 0);
}

TEST_F(TouchPadTest, ShownAfterTheFirstTouchHiddenByAKeyBackAtTheNextTouch) {
    EXPECT_FALSE(pad_.Shown());
    pad_.Down(1, 100, 200);
    pad_.Move(1, 160, 200);
    EXPECT_TRUE(pad_.Shown());
    EXPECT_EQ(pad_.Bits(), kPadRight);
    pad_.OtherInputUsed();
    EXPECT_FALSE(pad_.Shown());
    pad_.NewPump();
    EXPECT_EQ(pad_.Bits(), 0);  // a hidden stick holds nothing, and the thumb let go of it
    pad_.Move(1, 40, 200);
    EXPECT_EQ(pad_.Bits(), 0);
    pad_.Down(2, 100, 200);
    EXPECT_TRUE(pad_.Shown());
}

TEST_F(TouchPadTest, OnAlwaysShowsOffNeverPlays) {
    pad_.SetSettings({TouchMode::kOn, TouchSize::kMedium, 50});
    EXPECT_TRUE(pad_.Shown());
    pad_.OtherInputUsed();
    EXPECT_TRUE(pad_.Shown());
    pad_.SetSettings({TouchMode::kOff, TouchSize::kMedium, 50});
    EXPECT_EQ(pad_.Down(1, Button(TouchControl::kFire).cx, Button(TouchControl::kFire).cy),
              TouchPad::Landed::kNothing);
    EXPECT_FALSE(pad_.Shown());
    EXPECT_EQ(pad_.Bits(), 0);
}

TEST_F(TouchPadTest, ThePauseButtonIsTappedNotHeld) {
    EXPECT_FALSE(pad_.TakePauseTap());
    EXPECT_EQ(pad_.Down(1, Button(TouchControl::kPause).cx, Button(TouchControl::kPause).cy),
              TouchPad::Landed::kPause);
    EXPECT_TRUE(pad_.TakePauseTap());
    EXPECT_FALSE(pad_.TakePauseTap());
    EXPECT_EQ(pad_.Bits(), 0);
}

}  // namespace
