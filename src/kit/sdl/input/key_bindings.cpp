#include "kit/sdl/input/key_bindings.h"

#include <algorithm>

#include "kit/kit.h"
#include "kit/sdl_kit.h"

const std::vector<KeyActionInfo>& KeyActionTable() {
    static const std::vector<KeyActionInfo> table = {
        {KeyAction::kUp, "up", kPadUp, {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8}},
        {KeyAction::kDown, "down", kPadDown, {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2}},
        {KeyAction::kLeft, "left", kPadLeft, {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4}},
        {KeyAction::kRight, "right", kPadRight, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6}},
        {KeyAction::kFire, "fire", kPadButton1, {SDL_SCANCODE_Z}},
        {KeyAction::kSpecial, "ice_and_thunder", kPadButton2, {SDL_SCANCODE_X}},
        {KeyAction::kStart, "start", kPadButton3, {SDL_SCANCODE_C}},
        {KeyAction::kPause, "pause", 0, {SDL_SCANCODE_P, SDL_SCANCODE_PAUSE}},
        {KeyAction::kFullscreen, "fullscreen", 0, {SDL_SCANCODE_F11}},
    };
    return table;
}

KeyBindings::KeyBindings() {
    for (const KeyActionInfo& info : KeyActionTable()) {
        keys_[static_cast<int>(info.action)] = info.defaults;
    }
}

bool KeyBindings::Bind(const std::string& action, const std::vector<std::string>& keyNames,
                       std::string& error) {
    const auto& table = KeyActionTable();
    auto info = std::find_if(table.begin(), table.end(),
                             [&](const KeyActionInfo& i) { return action == i.name; });
    if (info == table.end()) {
        error = "no action called '" + action + "'";
        return false;
    }
    std::vector<SDL_Scancode> codes;
    for (const std::string& name : keyNames) {
        const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
        if (code == SDL_SCANCODE_UNKNOWN) {
            error = "no key called '" + name + "'";
            return false;
        }
        codes.push_back(code);
    }
    keys_[static_cast<int>(info->action)] = codes;
    return true;
}

bool KeyBindings::Matches(KeyAction action, SDL_Scancode code) const {
    const auto& keys = Keys(action);
    return std::find(keys.begin(), keys.end(), code) != keys.end();
}

std::vector<KitKeyAction> KitKeyActions() {
    std::vector<KitKeyAction> actions;
    for (const KeyActionInfo& info : KeyActionTable()) {
        KitKeyAction action{info.name, {}};
        for (SDL_Scancode code : info.defaults)
            action.defaultKeys.push_back(SDL_GetScancodeName(code));
        actions.push_back(action);
    }
    return actions;
}

bool IsKitKeyName(const std::string& name) {
    return !name.empty() && SDL_GetScancodeFromName(name.c_str()) != SDL_SCANCODE_UNKNOWN;
}
