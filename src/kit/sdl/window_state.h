// What the pump has learnt about the window: closed, focused, minimised.
#pragma once

#include <SDL.h>

class WindowState {
  public:
    void OnEvent(const SDL_Event& event);

    bool Closed() const { return closed_; }
    void RequestClose() { closed_ = true; }
    // Lost focus or minimised. A window never told of its focus (no window
    // manager) is never paused for focus.
    bool Paused() const { return (focusKnown_ && !focused_) || minimised_; }

  private:
    bool closed_ = false;
    bool focusKnown_ = false;
    bool focused_ = false;
    bool minimised_ = false;
};
