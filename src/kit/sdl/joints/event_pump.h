// The event pump: once per ProcessMessage every queued SDL event goes through
// Handle to the parts that follow it (the window's state and modes, the
// window-loss watch, the held keys and controllers), then the requests to end
// the run are polled. A paused window runs no iteration: the pump waits in
// WhilePaused until the pause key, the focus or a request to quit.
//
// New kinds of event (a device removed, say) are handled in Handle; a new
// reason to pause is one more condition where Process decides to wait.
#pragma once

#include <SDL.h>

#include <memory>

#include "kit/sdl/audio/audio.h"
#include "kit/sdl/input/fault_pause.h"
#include "kit/sdl/input/input.h"
#include "kit/sdl/timing/window_flip_pacer.h"
#include "kit/sdl/video/presenter.h"
#include "kit/sdl/window/window_loss.h"
#include "kit/sdl/window/window_modes.h"
#include "kit/sdl/window/window_state.h"
#include "kit/sdl_kit.h"

class MenuHost;

class EventPump {
  public:
    // What the pump reads and steers, all owned by the kit. The window's
    // modes and presenter are looked at in each call: they exist only while
    // a window is open.
    struct Parts {
        WindowState& window;
        WindowLossWatch& windowLoss;
        InputState& input;
        AudioSystem& audio;
        const std::unique_ptr<WindowModes>& modes;
        const std::unique_ptr<Presenter>& presenter;
        const std::unique_ptr<WindowFlipPacer>& pacer;
        // The kit's own pause for a lost controller or a slept machine.
        FaultPause& faults;
        // The pause menu, shown while the window is paused; none: the caption alone.
        MenuHost* menu = nullptr;
    };

    // `options` and the parts must outlive the pump.
    EventPump(const SdlKitOptions& options, const Parts& parts);

    // One ProcessMessage: the events, then (window mode) the wait while
    // paused. False once the run should end, as if the window were closed.
    bool Process();

  private:
    void Pump();
    void Handle(const SDL_Event& event);
    // The player's window keys: fullscreen (Alt+Enter or bound) and pause.
    void HandleWindowKey(const SDL_Event& event);
    void WhilePaused();
    // While the menu shows: its repeats, and what it asked for (resume, quit).
    void FollowMenu(MenuHost& menu);

    const SdlKitOptions& options_;
    Parts parts_;
    // While paused: the dimmed frame must be shown again (a resize, a toggle).
    bool redraw_ = false;
    unsigned scriptedPumps_ = 0;
};
