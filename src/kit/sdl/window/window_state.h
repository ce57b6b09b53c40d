// What the pump has learnt about the window: closed, focused, minimised,
// paused by the player.
#pragma once

#include <SDL.h>

class WindowState {
  public:
    void OnEvent(const SDL_Event& event);

    bool Closed() const { return closed_; }
    void RequestClose() { closed_ = true; }
    // The player's pause key: pauses like a lost focus, until pressed again.
    void TogglePause() { userPaused_ = !userPaused_; }
    // The pause menu: held, the game stays paused once the focus is back; let go (Resume), it
    // goes on as soon as it has the focus.
    void HoldPause(bool held) { userPaused_ = held; }
    // Lost focus, minimised, or paused by the player. A window never told of its focus (no window
    // manager) is never paused for focus.
    bool Paused() const { return (focusKnown_ && !focused_) || minimised_ || userPaused_; }

  private:
    bool closed_ = false;
    bool focusKnown_ = false;
    bool focused_ = false;
    bool minimised_ = false;
    bool userPaused_ = false;
};
