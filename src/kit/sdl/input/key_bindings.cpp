/*
 * Keeps one table of rebindable actions and gives each KeyBindings its own copy of the default
 * keys and buttons, which can then be replaced by name. Rebinding finds the action in the table,
 * turns each name into SDL's code and stores the list only once every name has resolved. The
 * action's enum value is the index into both arrays, so the table, the enum and kKeyActionCount
 * have to change together. The free functions at the end hand the same actions and name checks to
 * code that knows nothing of SDL's codes.
 */
#include "kit/sdl/input/key_bindings.h"

#include <algorithm>

#include "kit/kit.h"
#include "kit/sdl_kit.h"

// Built on the first call and kept until the program ends, so references and pointers into it stay
// valid.
const std::vector<KeyActionInfo>& KeyActionTable() {
    static const std::vector<KeyActionInfo> table = {
        {KeyAction::kUp,
         "up",
         kPadUp,
         {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8},
         {SDL_CONTROLLER_BUTTON_DPAD_UP}},
        {KeyAction::kDown,
         "down",
         kPadDown,
         {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2},
         {SDL_CONTROLLER_BUTTON_DPAD_DOWN}},
        {KeyAction::kLeft,
         "left",
         kPadLeft,
         {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4},
         {SDL_CONTROLLER_BUTTON_DPAD_LEFT}},
        {KeyAction::kRight,
         "right",
         kPadRight,
         {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6},
         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}},
        {KeyAction::kFire, "fire", kPadButton1, {SDL_SCANCODE_Z}, {SDL_CONTROLLER_BUTTON_A}},
        {KeyAction::kSpecial,
         "ice_and_thunder",
         kPadButton2,
         {SDL_SCANCODE_X},
         {SDL_CONTROLLER_BUTTON_B}},
        {KeyAction::kStart, "start", kPadButton3, {SDL_SCANCODE_C}, {SDL_CONTROLLER_BUTTON_X}},
        {KeyAction::kPause,
         "pause",
         0,
         {SDL_SCANCODE_P, SDL_SCANCODE_PAUSE},
         {SDL_CONTROLLER_BUTTON_START}},
        {KeyAction::kFullscreen, "fullscreen", 0, {SDL_SCANCODE_F11}, {}},
        {KeyAction::kMark, "mark", 0, {SDL_SCANCODE_F5}, {}},
        {KeyAction::kBackToMark, "back_to_mark", 0, {SDL_SCANCODE_F9}, {}},
    };
    return table;
}

namespace {

// The match is exact: "up" is found, "Up" is not, though key names may be in any case. The pointer
// leads into the static table; the caller must not free it.
const KeyActionInfo* FindAction(const std::string& action, std::string& error) {
    const auto& table = KeyActionTable();
    auto info = std::find_if(table.begin(), table.end(),
                             [&](const KeyActionInfo& i) { return action == i.name; });
    if (info != table.end()) return &*info;
    error = "no action called '" + action + "'";
    return nullptr;
}

}  // namespace

KeyBindings::KeyBindings() {
    // An action left out of the table would start with no keys and no buttons.
    for (const KeyActionInfo& info : KeyActionTable()) {
        keys_[static_cast<int>(info.action)] = info.defaults;
        buttons_[static_cast<int>(info.action)] = info.defaultButtons;
    }
}

bool KeyBindings::Bind(const std::string& action, const std::vector<std::string>& keyNames,
                       std::string& error) {
    const KeyActionInfo* info = FindAction(action, error);
    if (info == nullptr) return false;
    // Gathered aside so that a bad name late in the list changes nothing: {"Z", "nosuch"} for
    // "fire" fails at the second name and the old keys stay.
    std::vector<SDL_Scancode> codes;
    for (const std::string& name : keyNames) {
        const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
        if (code == SDL_SCANCODE_UNKNOWN) {
            error = "no key called '" + name + "'";
            return false;
        }
        codes.push_back(code);
    }
    // An empty list of names gets this far too and leaves the action without a key. Other actions
    // are not looked at, so one key may serve two of them.
    keys_[static_cast<int>(info->action)] = codes;
    return true;
}

bool KeyBindings::BindButtons(const std::string& action,
                              const std::vector<std::string>& buttonNames, std::string& error) {
    const KeyActionInfo* info = FindAction(action, error);
    if (info == nullptr) return false;
    // Gathered aside as in Bind; the action's keys are left alone.
    std::vector<SDL_GameControllerButton> buttons;
    for (const std::string& name : buttonNames) {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID) {
            error = "no controller button called '" + name + "'";
            return false;
        }
        buttons.push_back(button);
    }
    buttons_[static_cast<int>(info->action)] = buttons;
    return true;
}

bool KeyBindings::MatchesButton(KeyAction action, SDL_GameControllerButton button) const {
    const auto& buttons = Buttons(action);
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

bool KeyBindings::Matches(KeyAction action, SDL_Scancode code) const {
    const auto& keys = Keys(action);
    return std::find(keys.begin(), keys.end(), code) != keys.end();
}

// The names come from SDL's own lookups, the reverse of those Bind and BindButtons use, so a
// default can be passed back as a binding.
std::vector<KitKeyAction> KitKeyActions() {
    std::vector<KitKeyAction> actions;
    for (const KeyActionInfo& info : KeyActionTable()) {
        KitKeyAction action{info.name, {}, {}};
        for (SDL_Scancode code : info.defaults)
            action.defaultKeys.push_back(SDL_GetScancodeName(code));
        for (SDL_GameControllerButton button : info.defaultButtons)
            action.defaultButtons.push_back(SDL_GameControllerGetStringForButton(button));
        actions.push_back(action);
    }
    return actions;
}

// Uses the lookup of BindButtons, so a name that passes here is not refused there.
bool IsKitButtonName(const std::string& name) {
    return !name.empty() &&
           SDL_GameControllerGetButtonFromString(name.c_str()) != SDL_CONTROLLER_BUTTON_INVALID;
}

bool IsKitKeyName(const std::string& name) {
    return !name.empty() && SDL_GetScancodeFromName(name.c_str()) != SDL_SCANCODE_UNKNOWN;
}
