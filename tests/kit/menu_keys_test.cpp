// What keys, buttons and the stick mean to the pause menu.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/sdl/input/menu_keys.h"

namespace {

// Feeds single SDL events to MenuKeys::Translate and checks the MenuKeyEvent it returns: a menu
// direction or action pressed, one released, and the name of the key. The first test runs a table
// of keys and buttons against default and changed bindings. The second sends a series of stick
// positions to one MenuKeys, because a stick reports positions, not presses, and the translator
// has to remember which direction it last held. Order matters there: each step starts from the
// state the previous one left.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

SDL_Event ButtonEvent(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

SDL_Event AxisEvent(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    return event;
}

TEST(MenuKeys, KeysAndButtonsMoveChooseAndGoBack) {
    // Two sets of bindings, so the table can show which meanings follow the player's choice.
    // Binding fire to Space takes Z away from choosing, while binding up to W leaves the arrow
    // working, since the menu knows the arrows by itself.
    KeyBindings rebound;
    std::string error;
    ASSERT_TRUE(rebound.Bind("fire", {"Space"}, error)) << error;
    ASSERT_TRUE(rebound.Bind("up", {"W"}, error)) << error;
    const KeyBindings defaults;
    struct Case {
        const char* name;
        SDL_Event event;
        // A reference, so the bindings must be declared before the table and outlive it.
        const KeyBindings& bindings;
        // Empty when the event means nothing to the menu, as for a key's own repeat or a key the
        // pump handles.
        std::optional<MenuInput> pressed;
    };
    const Case cases[] = {
        {"arrow down", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_DOWN), defaults, MenuInput::kDown},
        {"keypad 8 (bound up)", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_8), defaults, MenuInput::kUp},
        {"W bound to up", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W), rebound, MenuInput::kUp},
        {"the arrow up stays", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP), rebound, MenuInput::kUp},
        {"Enter", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN), defaults, MenuInput::kChoose},
        {"Alt+Enter is fullscreen", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), defaults,
         std::nullopt},
        {"Z (fire)", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z), defaults, MenuInput::kChoose},
        {"Space bound to fire", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE), rebound,
         MenuInput::kChoose},
        {"Z no longer fire", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z), rebound, std::nullopt},
        {"X (ice and thunder)", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_X), defaults, MenuInput::kBack},
        {"Backspace", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), defaults, MenuInput::kBack},
        {"a key's own repeat", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_DOWN, KMOD_NONE, 1), defaults,
         std::nullopt},
        {"P is the pump's", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_P), defaults, std::nullopt},
        {"d-pad left", ButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
         defaults, MenuInput::kLeft},
        {"A", ButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), defaults,
         MenuInput::kChoose},
        {"B", ButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), defaults,
         MenuInput::kBack},
        {"Start is the pump's", ButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START),
         defaults, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new translator for each case, so nothing held from one case can affect the next.
        MenuKeys keys;
        EXPECT_EQ(keys.Translate(c.event, c.bindings).pressed, c.pressed) << c.name;
    }
    MenuKeys keys;
    // The name is given in the same spelling that Bind accepts, so a key pressed during a wait can
    // be bound by it.
    EXPECT_EQ(keys.Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE), defaults).keyName, "Space");
    EXPECT_EQ(keys.Translate(KeyEvent(SDL_KEYUP, SDL_SCANCODE_DOWN), defaults).released,
              MenuInput::kDown);
    // A release carries a direction but no key name, so letting go of a key cannot be mistaken for
    // choosing it.
    EXPECT_EQ(keys.Translate(KeyEvent(SDL_KEYUP, SDL_SCANCODE_DOWN), defaults).keyName, "");
}

TEST(MenuKeys, TheStickPressesADirectionPastAQuarterAndLetsGoBelow) {
    const KeyBindings bindings;
    MenuKeys keys;
    // An axis runs to 32767, so a quarter is about 8192: 16000 is well past it and 4000 well
    // short. The exact threshold is not tested.
    const Sint16 past = 16000;
    const Sint16 short_of = 4000;
    auto move = [&](SDL_GameControllerAxis axis, Sint16 value) {
        return keys.Translate(AxisEvent(axis, value), bindings);
    };
    EXPECT_FALSE(move(SDL_CONTROLLER_AXIS_LEFTY, short_of).pressed);
    MenuKeyEvent down = move(SDL_CONTROLLER_AXIS_LEFTY, past);
    EXPECT_EQ(down.pressed, MenuInput::kDown);
    // 17000 is a new position but the same direction, so it gives no second press.
    EXPECT_FALSE(move(SDL_CONTROLLER_AXIS_LEFTY, past + 1000).pressed);  // still down: once
    // From 16000 to -16000 with no event near the centre: one result must carry both the release
    // of down and the press of up, or down would stay held.
    MenuKeyEvent over = move(SDL_CONTROLLER_AXIS_LEFTY, -past);  // straight to the other side
    EXPECT_EQ(over.released, MenuInput::kDown);
    EXPECT_EQ(over.pressed, MenuInput::kUp);
    // Back at the centre, the direction let go is the one held last, up, although 0 itself points
    // nowhere.
    EXPECT_EQ(move(SDL_CONTROLLER_AXIS_LEFTY, 0).released, MenuInput::kUp);
    EXPECT_EQ(move(SDL_CONTROLLER_AXIS_LEFTX, past).pressed, MenuInput::kRight);
    EXPECT_FALSE(move(SDL_CONTROLLER_AXIS_RIGHTX, -past).pressed);  // the right stick is not read
}

}  // namespace
