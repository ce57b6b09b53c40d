// A window destroyed from outside (a window manager that crashes, xdotool's
// windowclose) rather than asked to close: SDL sends no event for it, and the
// next draw into it raises an X error that Xlib's default handler answers by
// ending the program with status 1. The watch turns both into a plain close.
#pragma once

#include <SDL.h>

class WindowLossWatch {
  public:
    // Starts watching `window` when it is an X11 window; otherwise does nothing.
    void Start(SDL_Window* window);
    // Sees the window's destruction among the system events.
    void OnEvent(const SDL_Event& event);
    // True once the window is gone; the game should end as if it were closed.
    bool Lost() const;
    // After the window is destroyed and before SDL's video stops: collects the
    // errors a lost window's destruction raises while this watch still hears
    // them (SDL gives Xlib its old handler back before the last round trip).
    void Settle();
};
