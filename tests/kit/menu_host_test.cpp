// The pause menu's host: events in, each change applied to the kit's parts at
// once and handed out through player.changed; Escape kept from quitting while
// a key is awaited; Resume and Quit asked of the pump.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/sdl/joints/menu_host.h"

namespace {

// Drives a MenuHost with made-up SDL events and checks what comes out on three sides: the return
// value of OnEvent, the presenter and key bindings in parts_, and the before/after pairs the
// fixture collects in changes_. Opening the host comes first, since events are refused until then.
// The tests steer by counting lines: the highlight starts on the first line, Down and Up move it
// by one, and Up from the first line wraps to the last. A line added to or moved in the menu
// therefore shifts the taps needed here.
SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    return event;
}

class MenuHostTest : public ::testing::Test {
  protected:
    // The presenter draws through the video target's renderer, so the target has to be open before
    // the presenter is made.
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        parts_.video = std::make_unique<VideoTarget>();
        std::string error;
        ASSERT_TRUE(parts_.video->OpenOffscreen(error, 2)) << error;
        parts_.presenter =
            std::make_unique<Presenter>(parts_.video->Renderer(), KitScaleMode::kInteger);
        ASSERT_TRUE(parts_.presenter->Open(error)) << error;
        options_.player.musicVolume = 100;
        options_.window.frameDelayMs = kFrameDelayAuto;
        // Each call is stored as a pair, so a test can check both how many changes were reported
        // and what the last one replaced.
        options_.player.changed = [this](const MenuValues& before, const MenuValues& after) {
            changes_.push_back({before, after});
        };
    }
    // Taken down in reverse: the host uses the parts, the presenter uses the renderer owned by the
    // video target, and SDL_ttf goes last.
    void TearDown() override {
        host_.Close();
        parts_.presenter.reset();
        parts_.video.reset();
        TTF_Quit();
    }
    // A full press and release, so no key is left down between steps. Tests that look at the state
    // between the two send the events one by one.
    void Tap(SDL_Scancode code) {
        host_.OnEvent(Key(SDL_KEYDOWN, code));
        host_.OnEvent(Key(SDL_KEYUP, code));
    }

    SdlKitOptions options_;
    KitParts parts_;
    // Must stay declared after options_ and parts_, which it is built from. It is constructed
    // before SetUp fills them, so the tests count on it seeing values set later.
    MenuHost host_{options_, parts_};
    std::vector<std::pair<MenuValues, MenuValues>> changes_;
};

TEST_F(MenuHostTest, NothingIsTakenWhileTheMenuIsClosed) {
    // False means the event was not taken and is left to the caller, the same answer as after
    // Close below.
    EXPECT_FALSE(host_.OnEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN)));
    host_.Open();
    EXPECT_TRUE(host_.IsOpen());
    EXPECT_TRUE(host_.OnEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN)));
    // The pause keys are the pump's: they close the menu there.
    EXPECT_FALSE(host_.OnEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_P)));
    host_.Close();
    EXPECT_FALSE(host_.OnEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN)));
}

TEST_F(MenuHostTest, EachChangeReachesThePartsAndTheEntryAtOnce) {
    host_.Open();
    Tap(SDL_SCANCODE_DOWN);
    for (int i = 0; i < 3; ++i) Tap(SDL_SCANCODE_LEFT);
    ASSERT_EQ(changes_.size(), 3u);
    EXPECT_EQ(changes_.back().first.musicVolume, 80);
    EXPECT_EQ(changes_.back().second.musicVolume, 70);

    for (int i = 0; i < 3; ++i) Tap(SDL_SCANCODE_DOWN);  // Scale
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(parts_.presenter->Mode(), KitScaleMode::kFit);
    EXPECT_TRUE(changes_.back().second.fitScale);

    // Touch controls on: they show at once, before any touch.
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_FALSE(parts_.input.Touch().Pad().Shown());
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(parts_.input.Touch().Pad().Shown());
    EXPECT_EQ(changes_.back().second.touch.mode, TouchMode::kOn);

    // Controls (past Touch size, Touch opacity and Practice), fire, then Space: fire's key in the
    // next iteration.
    for (int i = 0; i < 4; ++i) Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    for (int i = 0; i < 4; ++i) Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(host_.Menu().WaitingForKey());
    Tap(SDL_SCANCODE_SPACE);
    const KeyBindings& bindings = parts_.input.Bindings();
    EXPECT_TRUE(bindings.Matches(KeyAction::kFire, SDL_SCANCODE_SPACE));
    EXPECT_FALSE(bindings.Matches(KeyAction::kFire, SDL_SCANCODE_Z));
    EXPECT_TRUE(bindings.Matches(KeyAction::kUp, SDL_SCANCODE_UP));
    // Opened again, the menu shows what the kit has now.
    host_.Close();
    host_.Open();
    EXPECT_EQ(host_.Menu().Values().musicVolume, 70);
    EXPECT_TRUE(host_.Menu().Values().fitScale);
}

TEST_F(MenuHostTest, AControllerButtonBindsInTheButtonsColumn) {
    host_.Open();
    // Two Ups wrap from the first line to the last and then to the one before it, Controls, which
    // Return opens.
    for (SDL_Scancode code : {SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_RETURN}) Tap(code);
    for (int i = 0; i < 4; ++i) Tap(SDL_SCANCODE_DOWN);  // fire
    Tap(SDL_SCANCODE_RIGHT);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(host_.Menu().WaitingForButton());
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    EXPECT_TRUE(host_.OnEvent(button));
    const KeyBindings& bindings = parts_.input.Bindings();
    EXPECT_TRUE(bindings.MatchesButton(KeyAction::kFire, SDL_CONTROLLER_BUTTON_Y));
    EXPECT_FALSE(bindings.MatchesButton(KeyAction::kFire, SDL_CONTROLLER_BUTTON_A));
    // Keys and buttons are bound separately: giving fire a new button leaves its key alone.
    EXPECT_TRUE(bindings.Matches(KeyAction::kFire, SDL_SCANCODE_Z));
    ASSERT_FALSE(changes_.empty());
    // Index 4 is fire's place in the action list, the same four steps down as on the page. The
    // list holds just "y", so the old button is gone from the reported values too.
    EXPECT_EQ(changes_.back().second.buttons[4],
              (std::pair<std::string, std::vector<std::string>>{"fire", {"y"}}));
}

TEST_F(MenuHostTest, EscapeCancelsAWaitAndDoesNotQuitUntilLetGo) {
    host_.Open();
    for (SDL_Scancode code : {SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_RETURN}) Tap(code);
    Tap(SDL_SCANCODE_RETURN);  // waiting for up's key
    EXPECT_TRUE(host_.HoldsEscape());
    // Press and release are sent apart because the hold has to outlast the wait: the press ends
    // the wait, but Escape stays held until its release.
    host_.OnEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(host_.Menu().WaitingForKey());
    EXPECT_TRUE(host_.HoldsEscape());  // the same press must not end the program
    host_.OnEvent(Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(host_.HoldsEscape());
    // A cancelled wait reports nothing and leaves the old binding in force.
    EXPECT_TRUE(changes_.empty());
    EXPECT_TRUE(parts_.input.Bindings().Matches(KeyAction::kUp, SDL_SCANCODE_UP));
}

TEST_F(MenuHostTest, AChangeThatCannotBeSavedIsToldInTheNoteOnceAndTheMenuGoesOn) {
    std::vector<std::string> failures = {"disk full", ""};
    options_.player.saveFailure = [&] {
        std::string next = failures.empty() ? "" : failures.front();
        if (!failures.empty()) failures.erase(failures.begin());
        return next;
    };
    host_.Open();
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(host_.Menu().Note(), "settings cannot be saved: disk full");
    EXPECT_EQ(host_.Menu().Values().musicVolume, 90);  // applied all the same
    Tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(host_.Menu().Note(), "");
    EXPECT_EQ(host_.Menu().Values().musicVolume, 80);
}

TEST_F(MenuHostTest, ResumeAndQuitAreAskedOfThePump) {
    host_.Open();
    EXPECT_EQ(host_.TakeRequest(), MenuHost::Request::kNone);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(host_.TakeRequest(), MenuHost::Request::kResume);
    EXPECT_EQ(host_.TakeRequest(), MenuHost::Request::kNone);
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_RETURN);
    // Quit asks first, No chosen: Left picks Yes.
    EXPECT_EQ(host_.TakeRequest(), MenuHost::Request::kNone);
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(host_.TakeRequest(), MenuHost::Request::kQuit);
}

// A tap on the menu: on a value's line its left part lowers it and its right part raises it;
// on another line it chooses. The output is twice the canvas here.
TEST_F(MenuHostTest, TapsChooseLinesAndStepValues) {
    host_.Open();
    auto tap = [this](int canvasX, int canvasY) {
        SDL_Event event{};
        event.type = SDL_FINGERDOWN;
        event.tfinger.x = canvasX / 640.0f;
        event.tfinger.y = canvasY / 480.0f;
        EXPECT_TRUE(host_.OnEvent(event));
        event.type = SDL_FINGERUP;
        EXPECT_TRUE(host_.OnEvent(event));
    };
    const int musicLine = 84 + 25 * static_cast<int>(MenuItem::kMusicVolume) + 10;
    tap(200, musicLine);
    tap(200, musicLine);
    ASSERT_EQ(changes_.size(), 2u);
    EXPECT_EQ(changes_.back().second.musicVolume, 80);
    tap(450, musicLine);
    EXPECT_EQ(changes_.back().second.musicVolume, 90);
    EXPECT_EQ(host_.Menu().Highlighted(), static_cast<int>(MenuItem::kMusicVolume));
    // Outside the panel: nothing.
    tap(20, musicLine);
    EXPECT_EQ(changes_.size(), 3u);
    EXPECT_EQ(host_.TakeRequest(), MenuHost::Request::kNone);
    tap(300, 84 + 10);  // Resume
    EXPECT_EQ(host_.TakeRequest(), MenuHost::Request::kResume);
}

}  // namespace
