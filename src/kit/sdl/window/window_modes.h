// The window's modes while it is open: desktop fullscreen toggled by keys
// (never a video mode change), the windowed size the player resized it to,
// and the cursor. Changes are reported once they settle, so the entry can
// remember them.
#pragma once

#include <SDL.h>

#include <functional>

#include "kit/sdl/window/cursor_idle.h"
#include "kit/sdl_kit.h"

class WindowModes {
  public:
    using Changed =
        std::function<void(const KitWindowSettings& before, const KitWindowSettings& after)>;

    // `start` as the window was created (its windowed size, fullscreen or not).
    WindowModes(SDL_Window* window, const KitWindowSettings& start, Changed changed);

    void ToggleFullscreen();
    // The presenter's scale mode changed (the pause menu): remembered and reported.
    void SetScaleMode(KitScaleMode mode);
    bool Fullscreen() const { return settings_.fullscreen; }
    const KitWindowSettings& Settings() const { return settings_; }

    // Every event the pump takes; true when the output must be drawn again
    // (its size changed or it was uncovered).
    bool OnEvent(const SDL_Event& event);
    // Reports a resize once it has held still, and shows or hides the cursor.
    void Update();

  private:
    SDL_Window* window_;
    KitWindowSettings settings_;
    Changed changed_;
    CursorIdle cursor_;
    int cursorShown_ = -1;  // as last set: -1 unknown
    bool sizePending_ = false;
    Uint32 sizeChangedMs_ = 0;
};
