// Pad bits from the keyboard (injected key events), the first game controller
// and scripts.
#include "kit/sdl/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "kit_test_support.h"

namespace {

void PushKey(SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(KitInput, HeldKeysGiveTheirPadBits) {
    HeadlessKit kit;
    struct Case {
        SDL_Scancode code;
        int bit;
    };
    const Case cases[] = {
        {SDL_SCANCODE_DOWN, kPadDown},   {SDL_SCANCODE_KP_2, kPadDown},
        {SDL_SCANCODE_LEFT, kPadLeft},   {SDL_SCANCODE_KP_4, kPadLeft},
        {SDL_SCANCODE_RIGHT, kPadRight}, {SDL_SCANCODE_KP_6, kPadRight},
        {SDL_SCANCODE_UP, kPadUp},       {SDL_SCANCODE_KP_8, kPadUp},
        {SDL_SCANCODE_Z, kPadButton1},   {SDL_SCANCODE_X, kPadButton2},
        {SDL_SCANCODE_C, kPadButton3},   {SDL_SCANCODE_A, 0},
    };
    for (const Case& c : cases) {
        PushKey(c.code, true);
        ASSERT_EQ(kit->ProcessMessage(), 0);
        EXPECT_EQ(kit->GetPadInput(kPadKeyAndPad1), c.bit) << SDL_GetScancodeName(c.code);
        PushKey(c.code, false);
        kit->ProcessMessage();
        EXPECT_EQ(kit->GetPadInput(kPadKeyAndPad1), 0) << SDL_GetScancodeName(c.code);
    }

    // Several at once, released one by one.
    PushKey(SDL_SCANCODE_Z, true);
    PushKey(SDL_SCANCODE_LEFT, true);
    PushKey(SDL_SCANCODE_ESCAPE, true);
    kit->ProcessMessage();
    EXPECT_EQ(kit->GetPadInput(kPadKeyAndPad1), kPadButton1 | kPadLeft);
    EXPECT_EQ(kit->IsKeyPressed(kKeyEscape), 1);
    PushKey(SDL_SCANCODE_Z, false);
    PushKey(SDL_SCANCODE_ESCAPE, false);
    kit->ProcessMessage();
    EXPECT_EQ(kit->GetPadInput(kPadKeyAndPad1), kPadLeft);
    EXPECT_EQ(kit->IsKeyPressed(kKeyEscape), 0);
    PushKey(SDL_SCANCODE_LEFT, false);
    kit->ProcessMessage();
}

TEST(KitInput, ScriptsReplaceTheKeyboard) {
    SdlKitOptions options;
    options.scriptedPad = [] { return kPadButton3 | kPadUp; };
    options.scriptedEscape = [] { return true; };
    HeadlessKit kit(options);
    PushKey(SDL_SCANCODE_Z, true);
    kit->ProcessMessage();
    EXPECT_EQ(kit->GetPadInput(kPadKeyAndPad1), kPadButton3 | kPadUp);
    EXPECT_EQ(kit->IsKeyPressed(kKeyEscape), 1);
    PushKey(SDL_SCANCODE_Z, false);
    kit->ProcessMessage();
}

// Escape on the keyboard still ends a window run whose keys a script holds.
TEST(KitInput, EscapeOnTheKeyboardStillCountsUnderAScript) {
    InputState input;
    input.SetScript([] { return 0; }, [] { return false; });
    EXPECT_FALSE(input.EscapeHeld());
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    input.OnEvent(event);
    EXPECT_TRUE(input.EscapeHeld());
    EXPECT_EQ(input.PadBits(), 0);
}

TEST(KitInput, QuitRequestOrQuitEventEndsTheRun) {
    {
        bool quit = false;
        SdlKitOptions options;
        options.quitRequested = [&] { return quit; };
        HeadlessKit kit(options);
        EXPECT_EQ(kit->ProcessMessage(), 0);
        quit = true;
        EXPECT_EQ(kit->ProcessMessage(), -1);
    }
    // One kit at a time, as in the game: SDL's dummy sound device opens once.
    HeadlessKit other;
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    EXPECT_EQ(other->ProcessMessage(), -1);
    EXPECT_EQ(other->ProcessMessage(), -1);  // stays closed
}

TEST(KitInput, StickCountsPastAQuarterOfItsTravel) {
    const int at24 = static_cast<int>(0.24 * 32767);
    const int at26 = static_cast<int>(0.26 * 32767);
    struct Case {
        int x, y, bits;
    };
    const Case cases[] = {
        {0, 0, 0},
        {at24, 0, 0},
        {-at24, 0, 0},
        {0, at24, 0},
        {0, -at24, 0},
        {at26, 0, kPadRight},
        {-at26, 0, kPadLeft},
        {0, at26, kPadDown},
        {0, -at26, kPadUp},
        {8191, 0, 0},
        {8192, 0, kPadRight},
        {-32768, 32767, kPadLeft | kPadDown},
    };
    for (const Case& c : cases) EXPECT_EQ(StickBits(c.x, c.y), c.bits) << c.x << "," << c.y;
}

// A virtual controller plugged in through SDL: stick, d-pad and buttons.
TEST(KitInput, FirstGameControllerIsReadAndHotPlugged) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    InputState input;
    input.OpenControllers();
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    }
    SDL_Event event;
    auto pump = [&] {
        input.NewPump();
        SDL_GameControllerUpdate();
        while (SDL_PollEvent(&event) != 0) input.OnEvent(event);
    };
    pump();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();

    struct Case {
        int axisX, axisY;
        SDL_GameControllerButton button;
        int bits;
    };
    const int at24 = static_cast<int>(0.24 * 32767);
    const int at26 = static_cast<int>(0.26 * 32767);
    const Case cases[] = {
        {at24, 0, SDL_CONTROLLER_BUTTON_INVALID, 0},
        {at26, 0, SDL_CONTROLLER_BUTTON_INVALID, kPadRight},
        {0, -at26, SDL_CONTROLLER_BUTTON_INVALID, kPadUp},
        {0, -at24, SDL_CONTROLLER_BUTTON_INVALID, 0},
        {0, 0, SDL_CONTROLLER_BUTTON_A, kPadButton1},
        {0, 0, SDL_CONTROLLER_BUTTON_B, kPadButton2},
        {0, 0, SDL_CONTROLLER_BUTTON_X, kPadButton3},
        {0, 0, SDL_CONTROLLER_BUTTON_Y, 0},
        {0, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadLeft},
        {0, 0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDown},
        {-at26, at26, SDL_CONTROLLER_BUTTON_A, kPadLeft | kPadDown | kPadButton1},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX,
                                   static_cast<Sint16>(c.axisX));
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY,
                                   static_cast<Sint16>(c.axisY));
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            SDL_JoystickSetVirtualButton(joystick, b, b == c.button ? 1 : 0);
        }
        pump();
        EXPECT_EQ(input.PadBits(), c.bits) << c.axisX << "," << c.axisY << " button " << c.button;
    }

    // A second controller waits; it is read once the first is unplugged.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    const int secondDevice = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(secondDevice, 0) << SDL_GetError();
    SDL_Joystick* second = SDL_JoystickOpen(secondDevice);
    ASSERT_NE(second, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 1);
    pump();
    EXPECT_EQ(input.PadBits(), 0);
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_EQ(input.PadBits(), kPadButton2);

    const SDL_JoystickID secondId = SDL_JoystickInstanceID(second);
    SDL_JoystickClose(second);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == secondId) SDL_JoystickDetachVirtual(i);
    }
    pump();
    EXPECT_EQ(input.PadBits(), 0);
    input.Close();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Closed when the kit stops: a kit started again sees no key of its last run held.
TEST(KitInput, ClosingForgetsTheKeysHeld) {
    InputState input;
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_Z;
    input.OnEvent(event);
    EXPECT_EQ(input.PadBits(), kPadButton1);
    input.Close();
    EXPECT_EQ(input.PadBits(), 0);
}

// A press and release between two pumps counts for the one iteration after
// them; a key held across pumps and every release read as before.
TEST(KitInput, APressShorterThanAnIterationCountsForExactlyOne) {
    HeadlessKit kit;
    const auto pad = [&] { return kit->GetPadInput(kPadKeyAndPad1); };
    struct Case {
        SDL_Scancode code;
        int bit;
    };
    for (const Case& c : {Case{SDL_SCANCODE_Z, kPadButton1}, Case{SDL_SCANCODE_DOWN, kPadDown},
                          Case{SDL_SCANCODE_KP_4, kPadLeft}, Case{SDL_SCANCODE_C, kPadButton3}}) {
        const char* name = SDL_GetScancodeName(c.code);
        // A tap inside one pump: the bit, as often as the iteration asks, then gone.
        PushKey(c.code, true);
        PushKey(c.code, false);
        ASSERT_EQ(kit->ProcessMessage(), 0);
        EXPECT_EQ(pad(), c.bit) << name;
        EXPECT_EQ(pad(), c.bit) << name;
        kit->ProcessMessage();
        EXPECT_EQ(pad(), 0) << name;

        // Held across pumps: every iteration, until the pump that sees the release.
        PushKey(c.code, true);
        for (int iteration = 0; iteration < 3; ++iteration) {
            kit->ProcessMessage();
            EXPECT_EQ(pad(), c.bit) << name << " held, iteration " << iteration;
        }
        // Released and pressed again inside one pump: still held.
        PushKey(c.code, false);
        PushKey(c.code, true);
        kit->ProcessMessage();
        EXPECT_EQ(pad(), c.bit) << name;
        // A release is never latched: the next iteration reads nothing.
        PushKey(c.code, false);
        kit->ProcessMessage();
        EXPECT_EQ(pad(), 0) << name << " released";
    }

    // Another key's tap while one is held adds its bit for one iteration only.
    PushKey(SDL_SCANCODE_LEFT, true);
    PushKey(SDL_SCANCODE_X, true);
    PushKey(SDL_SCANCODE_X, false);
    kit->ProcessMessage();
    EXPECT_EQ(pad(), kPadLeft | kPadButton2);
    kit->ProcessMessage();
    EXPECT_EQ(pad(), kPadLeft);
    PushKey(SDL_SCANCODE_LEFT, false);
    kit->ProcessMessage();
    EXPECT_EQ(pad(), 0);

    // Escape keeps its own rule: only a held Escape counts.
    PushKey(SDL_SCANCODE_ESCAPE, true);
    PushKey(SDL_SCANCODE_ESCAPE, false);
    kit->ProcessMessage();
    EXPECT_EQ(kit->IsKeyPressed(kKeyEscape), 0);
}

// The controller's buttons and d-pad latch as keys do; the stick is read as it is.
TEST(KitInput, AControllerButtonTappedBetweenPumpsCountsForExactlyOne) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    InputState input;
    input.OpenControllers();
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    }
    SDL_Event event;
    // The kit's pump: the latch starts over, then every queued event.
    auto pump = [&] {
        input.NewPump();
        SDL_GameControllerUpdate();
        while (SDL_PollEvent(&event) != 0) input.OnEvent(event);
    };
    pump();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    pump();

    struct Case {
        SDL_GameControllerButton button;
        int bit;
    };
    for (const Case& c :
         {Case{SDL_CONTROLLER_BUTTON_A, kPadButton1}, Case{SDL_CONTROLLER_BUTTON_X, kPadButton3},
          Case{SDL_CONTROLLER_BUTTON_DPAD_UP, kPadUp},
          Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadRight}}) {
        // Down and up, each seen by SDL, both before the pump.
        SDL_JoystickSetVirtualButton(joystick, c.button, 1);
        SDL_JoystickUpdate();
        SDL_JoystickSetVirtualButton(joystick, c.button, 0);
        pump();
        EXPECT_EQ(input.PadBits(), c.bit) << "button " << c.button;
        pump();
        EXPECT_EQ(input.PadBits(), 0) << "button " << c.button;
        // Held across pumps, then released: no bit after the release.
        SDL_JoystickSetVirtualButton(joystick, c.button, 1);
        pump();
        pump();
        EXPECT_EQ(input.PadBits(), c.bit) << "button " << c.button << " held";
        SDL_JoystickSetVirtualButton(joystick, c.button, 0);
        pump();
        EXPECT_EQ(input.PadBits(), 0) << "button " << c.button << " released";
    }
    // A stick pushed and let go between pumps is not latched.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    pump();
    EXPECT_EQ(input.PadBits(), 0);

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    pump();
    input.Close();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
