// The touch controls in the SDL kit, with SDL finger events pushed into its
// queue as a touch screen would: the stick's directions and dead zone, two
// fingers at once, hidden by a key, the pad bits a recording journal keeps and
// replays exactly; and their picture, drawn on the output where the layout
// says and never in a saved picture.
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kit/journal/journal_player.h"
#include "kit/journal/journal_recorder.h"
#include "kit/kit.h"
#include "kit/sdl/input/touch_input.h"
#include "kit/sdl/video/presenter.h"
#include "kit/sdl/video/touch_view.h"
#include "kit_test_support.h"

namespace {

// The layout in fractions of the output: the headless kit's output is the canvas at any
// scale, so the controls lie at the same fractions of it.
const TouchLayout& CanvasLayout() {
    static const TouchLayout layout =
        LayOutTouch(640, 480, {0, 0, 640, 480}, TouchSize::kMedium, false);
    return layout;
}

const TouchButtonPlace& Place(TouchControl control) {
    for (const TouchButtonPlace& button : CanvasLayout().buttons) {
        if (button.control == control) return button;
    }
    return CanvasLayout().buttons.front();
}

void PushFinger(Uint32 type, SDL_FingerID finger, double x, double y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = static_cast<float>(x / 640);
    event.tfinger.y = static_cast<float>(y / 480);
    event.tfinger.pressure = 1;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushKey(Uint32 type, SDL_Scancode code) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// One main-loop iteration as the game makes it: events, the pad, a drawn frame.
int Iteration(KitBackend& kit) {
    EXPECT_EQ(kit.ProcessMessage(), 0);
    const int bits = kit.GetPadInput(kPadKeyAndPad1);
    kit.ClearScreen();
    kit.FlipScreen();
    return bits;
}

TEST(KitTouch, TheStickGivesEightDirectionsOutsideItsDeadZone) {
    HeadlessKit kit;
    Iteration(*kit);  // the first picture lays the controls out on the output
    const int dead = CanvasLayout().deadZone;
    struct Case {
        int dx, dy;
        int bits;
    };
    const Case cases[] = {
        {0, 0, 0},
        {dead - 2, 0, 0},
        {0, -(dead - 2), 0},
        {dead + 3, 0, kPadRight},
        {-(dead + 3), 0, kPadLeft},
        {0, dead + 3, kPadDown},
        {0, -(dead + 3), kPadUp},
        {dead, dead, kPadRight | kPadDown},
        {-dead, -dead, kPadLeft | kPadUp},
        {dead, -dead, kPadRight | kPadUp},
        {-dead, dead, kPadLeft | kPadDown},
        {200, 10, kPadRight},  // far past the ring: still one direction
    };
    const int cx = 160;
    const int cy = 240;
    SDL_FingerID finger = 10;
    for (const Case& c : cases) {
        PushFinger(SDL_FINGERDOWN, finger, cx, cy);
        PushFinger(SDL_FINGERMOTION, finger, cx + c.dx, cy + c.dy);
        // Held across iterations: the same bits each time.
        EXPECT_EQ(Iteration(*kit), c.bits) << c.dx << "," << c.dy;
        EXPECT_EQ(Iteration(*kit), c.bits) << c.dx << "," << c.dy;
        PushFinger(SDL_FINGERUP, finger, cx + c.dx, cy + c.dy);
        Iteration(*kit);
        EXPECT_EQ(Iteration(*kit), 0);
        ++finger;
    }
}

TEST(KitTouch, TwoFingersMoveAndFireTogetherAndAKeyHidesThem) {
    HeadlessKit kit;
    Iteration(*kit);  // the first picture lays the controls out on the output
    const TouchButtonPlace& fire = Place(TouchControl::kFire);
    const int dead = CanvasLayout().deadZone;
    PushFinger(SDL_FINGERDOWN, 1, 120, 200);
    PushFinger(SDL_FINGERMOTION, 1, 120 + 2 * dead, 200);
    PushFinger(SDL_FINGERDOWN, 2, fire.cx, fire.cy);
    EXPECT_EQ(Iteration(*kit), kPadRight | kPadButton1);
    PushFinger(SDL_FINGERUP, 2, fire.cx, fire.cy);
    EXPECT_EQ(Iteration(*kit), kPadRight);
    // A key: the controls hide and hold nothing, though the thumb has not let go.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_X);
    EXPECT_EQ(Iteration(*kit), kPadButton2);
    PushKey(SDL_KEYUP, SDL_SCANCODE_X);
    EXPECT_EQ(Iteration(*kit), 0);
    PushFinger(SDL_FINGERMOTION, 1, 120 - 2 * dead, 200);
    EXPECT_EQ(Iteration(*kit), 0);
    // The next touch brings them back.
    PushFinger(SDL_FINGERDOWN, 3, fire.cx, fire.cy);
    EXPECT_EQ(Iteration(*kit), kPadButton1);
    PushFinger(SDL_FINGERUP, 3, fire.cx, fire.cy);
    PushFinger(SDL_FINGERUP, 1, 0, 0);
    Iteration(*kit);
    EXPECT_EQ(Iteration(*kit), 0);
}

TEST(KitTouch, ATapShorterThanAnIterationStillCountsOnceAndIsNeverAClick) {
    HeadlessKit kit;
    Iteration(*kit);
    // SDL makes no mouse events of touches: a tap is never also a click.
    ASSERT_NE(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), nullptr);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    const TouchButtonPlace& fire = Place(TouchControl::kFire);
    PushFinger(SDL_FINGERDOWN, 1, fire.cx, fire.cy);
    PushFinger(SDL_FINGERUP, 1, fire.cx, fire.cy);
    EXPECT_EQ(Iteration(*kit), kPadButton1);
    EXPECT_EQ(Iteration(*kit), 0);
}

TEST(KitTouch, ControlsSetOffGiveNothing) {
    SdlKitOptions options;
    options.player.touch.mode = TouchMode::kOff;
    HeadlessKit kit(options);
    const TouchButtonPlace& fire = Place(TouchControl::kFire);
    PushFinger(SDL_FINGERDOWN, 1, fire.cx, fire.cy);
    EXPECT_EQ(Iteration(*kit), 0);
    PushFinger(SDL_FINGERUP, 1, fire.cx, fire.cy);
    Iteration(*kit);
}

// A watched replay holds the controls off, whatever the player set; handed to the player (a
// takeover), they are the player's setting again.
TEST(KitTouch, AWatchedRunsControlsAreOffUntilThePlayerHasTheGame) {
    SdlKitOptions options;
    options.player.touch.mode = TouchMode::kOn;
    options.player.watching = true;
    HeadlessKit kit(options);
    const TouchButtonPlace& fire = Place(TouchControl::kFire);
    PushFinger(SDL_FINGERDOWN, 1, fire.cx, fire.cy);
    EXPECT_EQ(Iteration(*kit), 0);
    PushFinger(SDL_FINGERUP, 1, fire.cx, fire.cy);
    Iteration(*kit);
    kit->Viewer().HandToPlayer();
    PushFinger(SDL_FINGERDOWN, 1, fire.cx, fire.cy);
    EXPECT_EQ(Iteration(*kit), kPadButton1);
    PushFinger(SDL_FINGERUP, 1, fire.cx, fire.cy);
    Iteration(*kit);
}

// Shown and held, the controls are on the screen only: the canvas a screenshot saves is as the
// game drew it (black here), and the output's PNG is that canvas scaled, block for block.
TEST(KitTouch, NeverInAScreenshotOrTheOutputsPicture) {
    HeadlessKit kit;
    Iteration(*kit);
    const TouchButtonPlace& fire = Place(TouchControl::kFire);
    PushFinger(SDL_FINGERDOWN, 1, 100, 300);
    PushFinger(SDL_FINGERMOTION, 1, 160, 300);
    PushFinger(SDL_FINGERDOWN, 2, fire.cx, fire.cy);
    EXPECT_EQ(Iteration(*kit), kPadRight | kPadButton1);
    ASSERT_EQ(kit->ProcessMessage(), 0);
    kit->ClearScreen();
    const Frame frame = kit.ReadFrame();
    for (int y = 0; y < frame.Height(); y += 3) {
        for (int x = 0; x < frame.Width(); x += 3) ASSERT_EQ(frame.At(x, y), 0u) << x << "," << y;
    }
    kit->FlipScreen();
    PushFinger(SDL_FINGERUP, 1, 0, 0);
    PushFinger(SDL_FINGERUP, 2, 0, 0);
    Iteration(*kit);
}

// A controller plugged in after the start, when none was there: opened as it arrives, its
// buttons read, and the touch controls hide.
TEST(KitTouch, AControllerThatComesLateIsOpenedAndHidesTheControls) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    {
        HeadlessKit kit;
        Iteration(*kit);
        ASSERT_EQ(SDL_NumJoysticks(), 0);
        const TouchButtonPlace& fire = Place(TouchControl::kFire);
        PushFinger(SDL_FINGERDOWN, 1, fire.cx, fire.cy);
        EXPECT_EQ(Iteration(*kit), kPadButton1);
        const int device =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        SDL_GameControllerUpdate();
        // The finger still on fire holds nothing once the controller is there.
        EXPECT_EQ(Iteration(*kit), 0);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
        SDL_GameControllerUpdate();
        EXPECT_EQ(Iteration(*kit), kPadButton2);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 0);
        PushFinger(SDL_FINGERUP, 1, fire.cx, fire.cy);
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(device);
        SDL_GameControllerUpdate();
        Iteration(*kit);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The bits touches give are journal answers like keys': a replay answers them without a touch.
TEST(KitTouch, TheJournalRecordsTheTouchesBitsAndReplaysThemExactly) {
    std::vector<int> recorded;
    Journal journal;
    {
        HeadlessKit kit;
        JournalHeader header;
        header.mode = RecordedMode::kHeadless;
        JournalRecorder recorder(*kit, header);
        Iteration(recorder);
        const TouchButtonPlace& fire = Place(TouchControl::kFire);
        const TouchButtonPlace& special = Place(TouchControl::kSpecial);
        const int step = CanvasLayout().deadZone * 2;
        for (int i = 0; i < 40; ++i) {
            if (i % 10 == 0) PushFinger(SDL_FINGERDOWN, 1, 100, 240);
            if (i % 10 == 3) PushFinger(SDL_FINGERMOTION, 1, 100 + step * (i % 3 - 1), 240 - step);
            if (i % 10 == 8) PushFinger(SDL_FINGERUP, 1, 0, 0);
            if (i % 7 == 2) PushFinger(SDL_FINGERDOWN, 2, fire.cx, fire.cy);
            if (i % 7 == 5) PushFinger(SDL_FINGERUP, 2, fire.cx, fire.cy);
            if (i == 20) {  // a tap within one iteration
                PushFinger(SDL_FINGERDOWN, 3, special.cx, special.cy);
                PushFinger(SDL_FINGERUP, 3, special.cx, special.cy);
            }
            recorded.push_back(Iteration(recorder));
        }
        recorder.Finish(41, {}, 0);
        journal = recorder.Recorded();
    }
    EXPECT_NE(std::count(recorded.begin(), recorded.end(), 0), 40);
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), kPadUp | kPadRight | kPadButton1),
              recorded.end());
    HeadlessKit kit;
    JournalPlayer player(*kit, journal);
    Iteration(player);
    std::vector<int> replayed;
    for (int i = 0; i < 40; ++i) replayed.push_back(Iteration(player));
    EXPECT_EQ(replayed, recorded);
    EXPECT_FALSE(player.Diverged());
}

// The controls on a presenter's output: a software renderer on a surface the test reads.
class TouchPicture : public ::testing::Test {
  protected:
    void Open(int w, int h, KitScaleMode mode) {
        ASSERT_EQ(TTF_Init(), 0);
        output_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(output_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(output_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        presenter_ = std::make_unique<Presenter>(renderer_, mode);
        std::string error;
        ASSERT_TRUE(presenter_->Open(error)) << error;
        view_ = std::make_unique<TouchView>(renderer_);
        touch_.SetSettings({TouchMode::kOn, TouchSize::kMedium, 50});
        presenter_->overScreen = [this](int outW, int outH, const SDL_Rect& place) {
            touch_.SetOutput(outW, outH, place);
            if (touch_.Pad().Shown()) view_->Draw(touch_.Pad());
        };
        // The canvas all blue.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 255, 255);
        SDL_RenderClear(renderer_);
    }
    std::uint32_t At(int x, int y) const {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(output_->pixels) + y * output_->pitch);
        return row[x] & 0xFFFFFFu;
    }
    void TearDown() override {
        view_.reset();
        presenter_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (output_ != nullptr) SDL_FreeSurface(output_);
        TTF_Quit();
    }
    // A point inside a button's disc, clear of its letter.
    static std::pair<int, int> InDisc(const TouchButtonPlace& button) {
        return {button.cx, button.cy + button.radius * 3 / 4};
    }

    SDL_Surface* output_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<TouchView> view_;
    TouchInput touch_;
};

// A phone at twice its CSS pixels, in landscape: the picture fit to the height leaves bars.
TEST_F(TouchPicture, InTheBarsBesideThePictureWhereTheyHaveRoom) {
    Open(1688, 780, KitScaleMode::kFit);
    presenter_->Present(false);
    const TouchLayout& layout = touch_.Pad().Layout();
    ASSERT_FALSE(layout.overPicture);
    const SDL_Rect place = PlaceCanvas(1688, 780, KitScaleMode::kFit);
    for (const TouchButtonPlace& button : layout.buttons) {
        const auto [x, y] = InDisc(button);
        const std::uint32_t shown = At(x, y);
        // Light grey at half opacity over the black bar.
        EXPECT_TRUE(Near(shown, 0x707070, 6)) << button.label << " " << std::hex << shown;
        EXPECT_EQ(At(button.cx + button.radius + 3, button.cy), 0x000000u) << button.label;
    }
    // The picture itself is untouched, and so is the stick's bar away from its ring.
    for (int y = 0; y < 780; y += 13) {
        for (int x = place.x; x < place.x + place.w; x += 17)
            ASSERT_EQ(At(x, y), 0x0000FFu) << x << "," << y;
    }
    EXPECT_TRUE(
        Near(At(layout.stickRestX + layout.stickTravel - 1, layout.stickRestY), 0x707070, 6));
    EXPECT_EQ(At(layout.stickRestX, 10), 0x000000u);

    // A PNG of the output shows the picture and its bars only.
    TempDir dir;
    std::string error;
    ASSERT_TRUE(presenter_->SaveOutputPng(dir.File("out.png"), error)) << error;
    SDL_Surface* loaded = IMG_Load(dir.File("out.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* saved = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(saved, nullptr);
    for (const TouchButtonPlace& button : layout.buttons) {
        const auto [x, y] = InDisc(button);
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(saved->pixels) + y * saved->pitch);
        EXPECT_EQ(row[x] & 0xFFFFFFu, 0x000000u) << button.label;
    }
    SDL_FreeSurface(saved);
}

TEST_F(TouchPicture, HalfTransparentOverThePictureWhereTheBarsAreTooNarrow) {
    Open(640, 480, KitScaleMode::kInteger);
    presenter_->Present(false);
    touch_.Pad().Down(7, 100, 300);  // a thumb on the stick: its ring moves there
    presenter_->Present(false);
    const TouchLayout& layout = touch_.Pad().Layout();
    ASSERT_TRUE(layout.overPicture);
    for (const TouchButtonPlace& button : layout.buttons) {
        const auto [x, y] = InDisc(button);
        // Grey over blue at half: the picture shows through.
        EXPECT_TRUE(Near(At(x, y), 0x7070F0, 8)) << button.label << " " << std::hex << At(x, y);
    }
    EXPECT_TRUE(Near(At(100 + layout.stickTravel - 1, 300), 0x7070F0, 8));
    EXPECT_EQ(At(layout.stickRestX + layout.stickTravel - 1, layout.stickRestY), 0x0000FFu);
    // Paused, the menu has the screen: no controls under it.
    presenter_->Present(true);
    const auto [x, y] = InDisc(layout.buttons.front());
    EXPECT_TRUE(Near(At(x, y), 0x000060, 2)) << std::hex << At(x, y);
}

// A portrait phone at twice its CSS pixels: the picture across the width, the controls in the
// room under it, and a finger there reaches them.
TEST_F(TouchPicture, UnderThePictureInPortrait) {
    Open(780, 1688, KitScaleMode::kFit);
    presenter_->Present(false);
    const TouchLayout& layout = touch_.Pad().Layout();
    ASSERT_TRUE(layout.below);
    const SDL_Rect place = PlaceCanvas(780, 1688, KitScaleMode::kFit);
    for (const TouchButtonPlace& button : layout.buttons) {
        const auto [x, y] = InDisc(button);
        EXPECT_TRUE(Near(At(x, y), 0x707070, 6)) << button.label << " " << std::hex << At(x, y);
    }
    for (int y = place.y; y < place.y + place.h; y += 13) {
        for (int x = 0; x < 780; x += 17) ASSERT_EQ(At(x, y), 0x0000FFu) << x << "," << y;
    }
    EXPECT_TRUE(
        Near(At(layout.stickRestX + layout.stickTravel - 1, layout.stickRestY), 0x707070, 6));
    const TouchButtonPlace& fire = layout.buttons.front();
    EXPECT_EQ(touch_.Pad().Down(3, fire.cx, fire.cy), TouchPad::Landed::kButton);
    EXPECT_EQ(touch_.Pad().Bits() & kPadButton1, kPadButton1);
}

}  // namespace
