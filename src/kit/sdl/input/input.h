// Held keys, the first game controller and the touch controls as pad bits, or
// a script in their place. The keyboard is read from SDL's keyboard state together with the key
// events seen by the pump, so keys injected as events count too.
#pragma once

#include <SDL.h>

#include <functional>
#include <set>

#include "kit/sdl/input/key_bindings.h"
#include "kit/sdl/input/press_latch.h"
#include "kit/sdl/input/touch_input.h"

// Stick travel beyond which a direction counts as held (a quarter of the way).
inline constexpr double kStickThreshold = 0.25;

// Direction bits for a stick position (SDL axis values, -32768..32767).
int StickBits(int x, int y);

class InputState {
  public:
    InputState() = default;
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;
    ~InputState() { Close(); }

    // When set, these replace the keyboard and controller.
    void SetScript(std::function<int()> pad, std::function<bool()> escape);
    void SetBindings(const KeyBindings& bindings) { bindings_ = bindings; }
    const KeyBindings& Bindings() const { return bindings_; }
    // Opens the controller already plugged in; later ones arrive as events.
    // Needs SDL's game controller subsystem.
    void OpenControllers();
    void Close();

    // Every event the pump takes goes through here, after NewPump.
    void NewPump() {
        latch_.NewPump();
        touch_.NewPump();
    }
    void OnEvent(const SDL_Event& event);

    int PadBits() const;
    bool EscapeHeld() const;
    // The touch controls (their fingers count in PadBits as keys do).
    TouchInput& Touch() { return touch_; }

  private:
    bool KeyHeld(SDL_Scancode code) const;
    // Held, or pressed since the last pump (Escape keeps to KeyHeld).
    bool KeyCounts(SDL_Scancode code) const { return KeyHeld(code) || latch_.Key(code); }
    int KeyboardBits() const;
    int ControllerBits() const;
    void OpenController(int deviceIndex);

    std::function<int()> scriptedPad_;
    std::function<bool()> scriptedEscape_;
    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID controllerId_ = -1;
    std::set<SDL_Scancode> eventKeys_;
    KeyBindings bindings_;
    PressLatch latch_;
    TouchInput touch_;
};
