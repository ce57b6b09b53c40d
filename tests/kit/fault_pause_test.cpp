// The kit's pause for a lost controller or a sleep, driven by SDL's virtual
// controllers and injected events, the way the kit's pump feeds them.
#include "kit/sdl/input/fault_pause.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/sdl/input/input.h"

namespace {

class FaultPauseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        input.OpenControllers();
    }
    void TearDown() override {
        if (joystick != nullptr) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        Pump();
        input.Close();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // A controller plugged in; false when SDL has no virtual ones.
    bool PlugIn() {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device < 0) return false;
        Pump();
        joystick = SDL_JoystickOpen(device);
        return joystick != nullptr;
    }
    void Unplug() {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(device);
        device = -1;
        Pump();
    }
    void PressA() {
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        Pump();
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
        Pump();
    }
    // As the kit's pump: each event to the input, then to the pause. Counts
    // the presses the pause took for itself.
    int Pump() {
        input.NewPump();
        SDL_GameControllerUpdate();
        SDL_Event event;
        int taken = 0;
        while (SDL_PollEvent(&event) != 0) {
            input.OnEvent(event);
            taken += faults.OnEvent(event);
        }
        return taken;
    }
    int PressKey(SDL_Scancode code) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = code;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
        return Pump();
    }

    bool inStage = true;
    FaultPause faults{[this] { return inStage; }};
    InputState input;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(FaultPauseTest, TheControllerPlayedWithGoneInAStagePausesWithTheNote) {
    if (!PlugIn()) GTEST_SKIP() << "no virtual controllers: " << SDL_GetError();
    PressA();
    EXPECT_EQ(input.PadBits(), 0);
    EXPECT_FALSE(faults.Held());
    Unplug();
    EXPECT_TRUE(faults.Held());
    EXPECT_STREQ(faults.Note(), "controller disconnected");
    // Plugged back in: the game can go on.
    ASSERT_TRUE(PlugIn());
    EXPECT_FALSE(faults.Held());
    EXPECT_STREQ(faults.Note(), "");
}

TEST_F(FaultPauseTest, AKeyOrAButtonEndsThePauseAndDoesNothingElse) {
    if (!PlugIn()) GTEST_SKIP() << "no virtual controllers: " << SDL_GetError();
    PressA();
    Unplug();
    ASSERT_TRUE(faults.Held());
    // A key held since before the pause repeats: that is no press, and the pause stays.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    SDL_PushEvent(&repeat);
    EXPECT_EQ(Pump(), 0);
    EXPECT_TRUE(faults.Held());
    // The pause key too only ends this pause, instead of toggling the player's own.
    EXPECT_EQ(PressKey(SDL_SCANCODE_P), 1);
    EXPECT_FALSE(faults.Held());
    // Not held: keys are the game's and the kit's as ever.
    EXPECT_EQ(PressKey(SDL_SCANCODE_Z), 0);
}

TEST_F(FaultPauseTest, NoPauseForAnIdleControllerOutsideAStageOrInARunThePlayerDoesNotHold) {
    if (!PlugIn()) GTEST_SKIP() << "no virtual controllers: " << SDL_GetError();
    // Never played with.
    Unplug();
    EXPECT_FALSE(faults.Held());
    // Played with, but gone on the title.
    ASSERT_TRUE(PlugIn());
    PressA();
    inStage = false;
    Unplug();
    EXPECT_FALSE(faults.Held());
    // A stick resting a little off centre is not play.
    ASSERT_TRUE(PlugIn());
    inStage = true;
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    Pump();
    Unplug();
    EXPECT_FALSE(faults.Held());
    // Headless, scripted, lockstep and replayed runs have no stage to ask about.
    FaultPause unattended{nullptr};
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERBUTTONDOWN;
    gone.cbutton.which = 5;
    unattended.OnEvent(gone);
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 5;
    unattended.OnEvent(gone);
    unattended.ClockGap();
    EXPECT_FALSE(unattended.Held());
}

TEST_F(FaultPauseTest, AClockGapInAStagePausesWithoutANote) {
    inStage = false;
    faults.ClockGap();
    EXPECT_FALSE(faults.Held());
    inStage = true;
    faults.ClockGap();
    EXPECT_TRUE(faults.Held());
    EXPECT_STREQ(faults.Note(), "");
    EXPECT_EQ(PressKey(SDL_SCANCODE_X), 1);
    EXPECT_FALSE(faults.Held());
}

}  // namespace
