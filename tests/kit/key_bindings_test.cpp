// Rebinding keys: the kit reads the bound keys instead of the defaults.
#include <gtest/gtest.h>

#include "kit/sdl/input/key_bindings.h"
#include "kit_test_support.h"

namespace {

// Only the event type, the key state and the scancode are filled in, so the tests rest on the kit
// reading scancodes, not key symbols. SDL_PushEvent returns 1 only when the event was queued; 0
// means an event filter dropped it. A failed ASSERT leaves just this helper, and the caller
// carries on.
void PushKey(SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Each ProcessMessage call lets the kit take in the event queued just before it. The bits must be
// read between press and release, and the release is processed too, so that the next call starts
// with no key held.
int BitsWhileHeld(HeadlessKit& kit, SDL_Scancode code) {
    PushKey(code, true);
    kit->ProcessMessage();
    const int bits = kit->GetPadInput(kPadKeyAndPad1);
    PushKey(code, false);
    kit->ProcessMessage();
    return bits;
}

TEST(KeyBindings, ABoundKeyReplacesTheDefaultsOfItsActionOnly) {
    SdlKitOptions options;
    options.player.keyBindings = {{"fire", {"Space"}}, {"up", {"w", "Keypad 8"}}};
    HeadlessKit kit(options);
    // The whole mask is compared, so an extra pad bit would fail as well as a missing one.
    EXPECT_EQ(BitsWhileHeld(kit, SDL_SCANCODE_SPACE), kPadButton1);
    // Z fires by default; 0 here shows that a binding replaces the defaults of its action instead
    // of adding to them.
    EXPECT_EQ(BitsWhileHeld(kit, SDL_SCANCODE_Z), 0);
    EXPECT_EQ(BitsWhileHeld(kit, SDL_SCANCODE_W), kPadUp);  // names in any case
    EXPECT_EQ(BitsWhileHeld(kit, SDL_SCANCODE_UP), 0);
    EXPECT_EQ(BitsWhileHeld(kit, SDL_SCANCODE_X), kPadButton2);  // not rebound
}

TEST(KeyBindings, UnknownActionsAndKeyNamesChangeNothingAndSayWhich) {
    KeyBindings bindings;
    std::string error;
    // The good name comes before the bad one on purpose: a Bind that applied names as it went
    // would leave Space bound. The two Matches checks below show that one unknown name refuses the
    // whole list.
    EXPECT_FALSE(bindings.Bind("fire", {"Space", "Nonsense"}, error));
    EXPECT_NE(error.find("Nonsense"), std::string::npos);
    EXPECT_TRUE(bindings.Matches(KeyAction::kFire, SDL_SCANCODE_Z));
    EXPECT_FALSE(bindings.Matches(KeyAction::kFire, SDL_SCANCODE_SPACE));
    EXPECT_FALSE(bindings.Bind("jump", {"Space"}, error));
    EXPECT_NE(error.find("jump"), std::string::npos);
}

// The keys that are not the pad's: P or Pause pauses, F11 switches the window.
TEST(KeyBindings, PauseAndFullscreenHaveTheirOwnDefaultKeys) {
    const KeyBindings bindings;
    struct Case {
        SDL_Scancode code;
        bool pause, fullscreen;
    };
    // Z is the row that must match neither action, as it belongs to the pad.
    for (const Case& c :
         {Case{SDL_SCANCODE_P, true, false}, Case{SDL_SCANCODE_PAUSE, true, false},
          Case{SDL_SCANCODE_F11, false, true}, Case{SDL_SCANCODE_Z, false, false}}) {
        EXPECT_EQ(bindings.Matches(KeyAction::kPause, c.code), c.pause) << c.code;
        EXPECT_EQ(bindings.Matches(KeyAction::kFullscreen, c.code), c.fullscreen) << c.code;
    }
}

TEST(KeyBindings, EveryDefaultKeyHasANameSdlReadsBack) {
    const std::vector<KitKeyAction> actions = KitKeyActions();
    // Fatal, because the loop below would pass without checking anything on an empty list.
    ASSERT_EQ(actions.size(), static_cast<size_t>(kKeyActionCount));
    for (const KitKeyAction& action : actions) {
        EXPECT_FALSE(action.defaultKeys.empty()) << action.name;
        for (const std::string& key : action.defaultKeys) {
            EXPECT_TRUE(IsKitKeyName(key)) << action.name << ": " << key;
        }
    }
    EXPECT_FALSE(IsKitKeyName(""));
    EXPECT_FALSE(IsKitKeyName("Nonsense"));
}

// The controller's buttons as the game has always read them, and rebound by name.
TEST(KeyBindings, ControllerButtonsHaveTheirDefaultsAndRebindByName) {
    KeyBindings bindings;
    struct Case {
        KeyAction action;
        SDL_GameControllerButton button;
    };
    const Case defaults[] = {
        {KeyAction::kUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
        {KeyAction::kDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {KeyAction::kLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {KeyAction::kRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        {KeyAction::kFire, SDL_CONTROLLER_BUTTON_A},
        {KeyAction::kSpecial, SDL_CONTROLLER_BUTTON_B},
        {KeyAction::kStart, SDL_CONTROLLER_BUTTON_X},
        {KeyAction::kPause, SDL_CONTROLLER_BUTTON_START},
    };
    for (const Case& c : defaults) {
        // Comparing the whole vector means an additional default button fails too, not only a
        // wrong one.
        EXPECT_EQ(bindings.Buttons(c.action), std::vector<SDL_GameControllerButton>{c.button})
            << static_cast<int>(c.action);
    }
    // Fullscreen has no controller button by default, which is why the last loop, unlike the one
    // over keys, does not demand a non-empty list.
    EXPECT_TRUE(bindings.Buttons(KeyAction::kFullscreen).empty());
    std::string error;
    ASSERT_TRUE(bindings.BindButtons("fire", {"y", "rightshoulder"}, error)) << error;
    EXPECT_TRUE(bindings.MatchesButton(KeyAction::kFire, SDL_CONTROLLER_BUTTON_Y));
    EXPECT_TRUE(bindings.MatchesButton(KeyAction::kFire, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    EXPECT_FALSE(bindings.MatchesButton(KeyAction::kFire, SDL_CONTROLLER_BUTTON_A));
    EXPECT_FALSE(bindings.BindButtons("fire", {"trigger"}, error));
    EXPECT_EQ(error, "no controller button called 'trigger'");
    EXPECT_FALSE(bindings.BindButtons("jump", {"a"}, error));
    EXPECT_TRUE(bindings.MatchesButton(KeyAction::kFire, SDL_CONTROLLER_BUTTON_Y));  // unchanged
    for (const KitKeyAction& action : KitKeyActions()) {
        for (const std::string& button : action.defaultButtons)
            EXPECT_TRUE(IsKitButtonName(button)) << action.name << ": " << button;
    }
    // A valid key name is not thereby a button name.
    EXPECT_FALSE(IsKitButtonName("Space"));
}

}  // namespace
