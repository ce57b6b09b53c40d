/*
 * Turns SDL events into menu presses and releases by looking them up in small tables. Keys go
 * through the fixed table and then the player's bindings, controller buttons through a fixed table
 * alone, so rebinding a button does not change the menu. Stick motion is the one part with memory:
 * Stick compares each axis with its last recorded direction and reports only changes, so one
 * MenuKeys has to see the whole run of events.
 */
#include "kit/sdl/input/menu_keys.h"

#include "kit/sdl/input/input.h"

namespace {

struct KeyMeaning {
    SDL_Scancode code;
    MenuInput input;
};

// Always there, whatever the bindings.
constexpr KeyMeaning kFixedKeys[] = {
    {SDL_SCANCODE_UP, MenuInput::kUp},          {SDL_SCANCODE_DOWN, MenuInput::kDown},
    {SDL_SCANCODE_LEFT, MenuInput::kLeft},      {SDL_SCANCODE_RIGHT, MenuInput::kRight},
    {SDL_SCANCODE_RETURN, MenuInput::kChoose},  {SDL_SCANCODE_KP_ENTER, MenuInput::kChoose},
    {SDL_SCANCODE_BACKSPACE, MenuInput::kBack},
};

struct ActionMeaning {
    KeyAction action;
    MenuInput input;
};

// Start, pause and fullscreen are left out, so a key bound only to one of them gives no menu
// input.
constexpr ActionMeaning kBoundActions[] = {
    {KeyAction::kUp, MenuInput::kUp},       {KeyAction::kDown, MenuInput::kDown},
    {KeyAction::kLeft, MenuInput::kLeft},   {KeyAction::kRight, MenuInput::kRight},
    {KeyAction::kFire, MenuInput::kChoose}, {KeyAction::kSpecial, MenuInput::kBack},
};

struct ButtonMeaning {
    Uint8 button;
    MenuInput input;
};

constexpr ButtonMeaning kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, MenuInput::kUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, MenuInput::kDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, MenuInput::kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, MenuInput::kRight},
    {SDL_CONTROLLER_BUTTON_A, MenuInput::kChoose},
    {SDL_CONTROLLER_BUTTON_B, MenuInput::kBack},
};

// The fixed keys are tried first and win over a binding: Backspace goes back even when it is bound
// to fire. With the default bindings Z is in no fixed row, matches kFire and so means kChoose.
std::optional<MenuInput> KeyInput(const SDL_Keysym& key, const KeyBindings& bindings) {
    // Alt+Enter is the fullscreen toggle, not a choice.
    const bool alt = (key.mod & KMOD_ALT) != 0;
    for (const KeyMeaning& meaning : kFixedKeys) {
        if (meaning.code == key.scancode && !(alt && meaning.input == MenuInput::kChoose))
            return meaning.input;
    }
    for (const ActionMeaning& meaning : kBoundActions) {
        if (bindings.Matches(meaning.action, key.scancode)) return meaning.input;
    }
    return std::nullopt;
}

std::optional<MenuInput> ButtonInput(Uint8 button) {
    for (const ButtonMeaning& meaning : kButtons) {
        if (meaning.button == button) return meaning.input;
    }
    return std::nullopt;
}

}  // namespace

MenuKeyEvent MenuKeys::Translate(const SDL_Event& event, const KeyBindings& bindings) {
    MenuKeyEvent out;
    switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) break;  // the menu repeats held directions itself
            out.pressed = KeyInput(event.key.keysym, bindings);
            // Filled in even when the key means nothing to the menu: with the default bindings F5
            // leaves `pressed` empty but still hands on "F5".
            out.keyName = SDL_GetScancodeName(event.key.keysym.scancode);
            break;
        case SDL_KEYUP:
            out.released = KeyInput(event.key.keysym, bindings);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            out.pressed = ButtonInput(event.cbutton.button);
            break;
        case SDL_CONTROLLERBUTTONUP:
            out.released = ButtonInput(event.cbutton.button);
            break;
        case SDL_CONTROLLERAXISMOTION:
            return Stick(event);
        default:
            break;
    }
    return out;
}

// The left stick as four directions: a press when it passes the threshold, a
// release when it comes back.
MenuKeyEvent MenuKeys::Stick(const SDL_Event& event) {
    MenuKeyEvent out;
    const bool horizontal = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!horizontal && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return out;
    const double limit = kStickThreshold * SDL_JOYSTICK_AXIS_MAX;
    // Both comparisons are strict, so a value exactly at the limit counts as centred. SDL's
    // vertical axis grows downwards, which is why positive means down below.
    const int now = event.caxis.value < -limit ? -1 : event.caxis.value > limit ? 1 : 0;
    // A reference to the axis's own state, so the assignment at the end updates the member and the
    // two axes stay independent.
    int& was = horizontal ? stickX_ : stickY_;
    if (now == was) return out;
    const MenuInput negative = horizontal ? MenuInput::kLeft : MenuInput::kUp;
    const MenuInput positive = horizontal ? MenuInput::kRight : MenuInput::kDown;
    // A flick from full left to full right can arrive as a single event: `was` is -1 and `now` is
    // 1, so the same result releases left and presses right. From the centre only a press is set,
    // and back to it only a release.
    if (was != 0) out.released = was < 0 ? negative : positive;
    if (now != 0) out.pressed = now < 0 ? negative : positive;
    was = now;
    return out;
}
