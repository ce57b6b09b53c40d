// The pause menu in a window: it opens with the pause screen over the values
// the kit has now, takes the keys, buttons and taps while it shows, draws itself
// through the presenter, and applies each change at once (the volumes to the
// mixer, fullscreen and scale to the window, the frame delay to the pacer, the
// keys to the input), then hands it to the entry through `player.changed`.
// It joins rooms (input, audio, window, video, timing), so it lives beside the
// facade; the menu's own logic is in kit/menu without SDL.
#pragma once

#include <SDL.h>

#include <memory>

#include "kit/menu/held_repeat.h"
#include "kit/menu/pause_menu.h"
#include "kit/sdl/input/menu_keys.h"
#include "kit/sdl/kit_parts.h"
#include "kit/sdl/video/menu_view.h"
#include "kit/sdl_kit.h"

class MenuHost {
  public:
    enum class Request { kNone, kResume, kQuit };

    // `options` and `parts` must outlive the host.
    MenuHost(const SdlKitOptions& options, KitParts& parts);

    void Open();
    void Close();
    bool IsOpen() const { return open_; }
    // The player's touch settings as they stand: the file's, or the menu's changes to them.
    const TouchSettings& PlayerTouch() const { return current_.touch; }

    // Every event the pump takes: true when it was the menu's, and does nothing else then.
    bool OnEvent(const SDL_Event& event);
    // The repeats of a held direction that are due.
    void Tick();
    // How long the paused wait may sleep: until the next repeat, `longest` at most.
    int WaitMs(int longest) const;
    // Escape is the menu's while it waits for a key, and until that Escape is let go.
    bool HoldsEscape() const { return menu_.WaitingForKey() || escapeDown_; }
    // Whether the menu changed since last asked (it must be drawn again).
    bool TakeRedraw();
    Request TakeRequest();

    // The menu itself, for the kit's tests.
    PauseMenu& Menu() { return menu_; }

  private:
    void Tap(float x, float y);
    void Act(const MenuResult& result);
    void Apply(MenuItem changed);
    MenuValues LiveValues() const;
    void FollowWindow();

    const SdlKitOptions& options_;
    KitParts& parts_;
    PauseMenu menu_;
    MenuKeys keys_;
    HeldRepeat repeat_;
    std::unique_ptr<MenuView> view_;  // only while open: its labels belong to the renderer
    MenuValues current_;              // as the kit has them now
    bool open_ = false;
    bool redraw_ = false;
    bool escapeDown_ = false;
    Request request_ = Request::kNone;
};
