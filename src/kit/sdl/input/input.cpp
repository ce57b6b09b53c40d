/*
 * Folds keyboard, controller and touch input into one mask of pad bits, and answers separately
 * whether Escape is held. Events passed to OnEvent update the held keys, the latch, the touch
 * controls and the single open controller; PadBits then combines that state with what SDL reports
 * at the moment of the call. A pad script, once set, replaces all three sources.
 */
#include "kit/sdl/input/input.h"

#include "kit/kit.h"

int StickBits(int x, int y) {
    // The comparisons are strict, so a stick exactly at the limit gives no bit. SDL's y axis grows
    // downwards: x and -y both past the limit give kPadRight | kPadUp.
    const double limit = kStickThreshold * SDL_JOYSTICK_AXIS_MAX;
    int bits = 0;
    if (x < -limit) bits |= kPadLeft;
    if (x > limit) bits |= kPadRight;
    if (y < -limit) bits |= kPadUp;
    if (y > limit) bits |= kPadDown;
    return bits;
}

void InputState::SetScript(std::function<int()> pad, std::function<bool()> escape) {
    scriptedPad_ = std::move(pad);
    scriptedEscape_ = std::move(escape);
}

void InputState::OpenController(int deviceIndex) {
    if (controller_ != nullptr || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (controller_ != nullptr) {
        // Removal events carry the instance id, not the device index used to open it, so the id is
        // kept for matching.
        controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    }
}

void InputState::OpenControllers() {
    for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) OpenController(i);
}

void InputState::Close() {
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    controllerId_ = -1;
    // A key whose release is never delivered would otherwise stay held.
    eventKeys_.clear();
    latch_.NewPump();
    touch_.Pad().ReleaseAll();
}

void InputState::OnEvent(const SDL_Event& event) {
    // Runs before the switch, so a removal event reaches the latch with the old controller's id.
    latch_.OnEvent(event, controllerId_);
    touch_.OnEvent(event);
    switch (event.type) {
        case SDL_KEYDOWN:
            eventKeys_.insert(event.key.keysym.scancode);
            break;
        case SDL_KEYUP:
            eventKeys_.erase(event.key.keysym.scancode);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ != nullptr && event.cdevice.which == controllerId_) {
                SDL_GameControllerClose(controller_);
                // Must be null before OpenControllers, which opens nothing while a controller is
                // set.
                controller_ = nullptr;
                controllerId_ = -1;
                OpenControllers();  // the next one plugged in, if any, becomes the first
            }
            break;
        default:
            break;
    }
}

bool InputState::KeyHeld(SDL_Scancode code) const {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (state != nullptr && code < count && state[code] != 0) return true;
    // Covers keys known only from events, such as pushed ones, which leave SDL's state array
    // unchanged.
    return eventKeys_.count(code) != 0;
}

int InputState::KeyboardBits() const {
    int bits = 0;
    for (const KeyActionInfo& info : KeyActionTable()) {
        if (info.padBit == 0) continue;
        for (SDL_Scancode code : bindings_.Keys(info.action)) {
            if (KeyCounts(code)) bits |= info.padBit;
        }
    }
    return bits;
}

int InputState::ControllerBits() const {
    if (controller_ == nullptr) return 0;
    int bits = StickBits(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX),
                         SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
    for (const KeyActionInfo& info : KeyActionTable()) {
        if (info.padBit == 0) continue;
        for (SDL_GameControllerButton button : bindings_.Buttons(info.action)) {
            // Either source is enough, and several buttons bound to one action set the same bit
            // once.
            if (SDL_GameControllerGetButton(controller_, button) != 0 || latch_.Button(button))
                bits |= info.padBit;
        }
    }
    return bits;
}

int InputState::PadBits() const {
    if (scriptedPad_) return scriptedPad_();
    return KeyboardBits() | ControllerBits() | touch_.PadBits();
}

bool InputState::EscapeHeld() const {
    // Escape on the keyboard still quits a window whose keys a script holds
    // (headless there is no keyboard).
    if (scriptedEscape_) return scriptedEscape_() || KeyHeld(SDL_SCANCODE_ESCAPE);
    return KeyHeld(SDL_SCANCODE_ESCAPE);
}
