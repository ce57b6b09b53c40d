#include "kit/sdl/input/viewer_keys.h"

#include <utility>

namespace {

struct KeyOf {
    SDL_Scancode code;
    ViewerKey key;
};
constexpr KeyOf kKeys[] = {
    {SDL_SCANCODE_SPACE, ViewerKey::kSpace},     {SDL_SCANCODE_RIGHT, ViewerKey::kRight},
    {SDL_SCANCODE_LEFT, ViewerKey::kLeft},       {SDL_SCANCODE_PAGEDOWN, ViewerKey::kPageDown},
    {SDL_SCANCODE_PAGEUP, ViewerKey::kPageUp},   {SDL_SCANCODE_HOME, ViewerKey::kHome},
    {SDL_SCANCODE_END, ViewerKey::kEnd},         {SDL_SCANCODE_1, ViewerKey::kDigit1},
    {SDL_SCANCODE_2, ViewerKey::kDigit2},        {SDL_SCANCODE_3, ViewerKey::kDigit3},
    {SDL_SCANCODE_4, ViewerKey::kDigit4},        {SDL_SCANCODE_5, ViewerKey::kDigit5},
    {SDL_SCANCODE_6, ViewerKey::kDigit6},        {SDL_SCANCODE_F12, ViewerKey::kScreenshot},
    {SDL_SCANCODE_RETURN, ViewerKey::kTakeOver}, {SDL_SCANCODE_KP_ENTER, ViewerKey::kTakeOver},
};

struct ButtonOf {
    SDL_GameControllerButton button;
    ViewerKey key;
};
// The d-pad steps and seeks and changes the speed, the shoulders seek far, A pauses.
constexpr ButtonOf kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, ViewerKey::kSpace},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ViewerKey::kRight},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ViewerKey::kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, ViewerKey::kFaster},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ViewerKey::kSlower},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ViewerKey::kPageDown},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ViewerKey::kPageUp},
    {SDL_CONTROLLER_BUTTON_Y, ViewerKey::kTakeOver},
};

}  // namespace

bool ViewerKeyOf(const SDL_Event& event, ViewerKey& key, const KeyBindings* bindings) {
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        static const KeyBindings kDefaults;
        const KeyBindings& marks = bindings != nullptr ? *bindings : kDefaults;
        const SDL_Scancode code = event.key.keysym.scancode;
        if (marks.Matches(KeyAction::kMark, code)) {
            key = ViewerKey::kMark;
            return true;
        }
        if (marks.Matches(KeyAction::kBackToMark, code)) {
            key = ViewerKey::kBackToMark;
            return true;
        }
        for (const KeyOf& known : kKeys) {
            if (known.code != event.key.keysym.scancode) continue;
            // Alt+Enter is fullscreen, never a takeover.
            if (known.key == ViewerKey::kTakeOver && (event.key.keysym.mod & KMOD_ALT))
                return false;
            key = known.key;
            return true;
        }
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        for (const ButtonOf& known : kButtons) {
            if (known.button != event.cbutton.button) continue;
            key = known.key;
            return true;
        }
    }
    return false;
}

void ViewerKeys::Start() {
    if (watching_) return;
    watching_ = true;
    SDL_AddEventWatch(&ViewerKeys::Watch, this);
}

void ViewerKeys::Stop() {
    if (!watching_) return;
    watching_ = false;
    SDL_DelEventWatch(&ViewerKeys::Watch, this);
}

std::vector<ViewerKey> ViewerKeys::Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(pressed_, {});
}

int ViewerKeys::Watch(void* self, SDL_Event* event) {
    auto* keys = static_cast<ViewerKeys*>(self);
    ViewerKey key;
    const KeyBindings* bindings = keys->bindings_ ? keys->bindings_() : nullptr;
    if (ViewerKeyOf(*event, key, bindings) && !(keys->ignoring_ && keys->ignoring_())) {
        std::lock_guard<std::mutex> lock(keys->mutex_);
        keys->pressed_.push_back(key);
    }
    return 1;
}
