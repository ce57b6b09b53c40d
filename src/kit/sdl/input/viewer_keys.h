// The viewer's keys in a window (the theatre's and F12), read from every
// event SDL queues through an event watch, so the pump needs no change and a
// key pressed while the game waits anywhere still counts. The game's own keys
// and the kit's window keys are left as they are.
#pragma once

#include <SDL.h>

#include <functional>
#include <mutex>
#include <vector>

#include "kit/sdl/input/key_bindings.h"
#include "kit/viewer_port.h"

// The viewer key a key press or a controller button stands for; false for none.
// The marks' keys are the player's (`bindings`; the defaults without).
bool ViewerKeyOf(const SDL_Event& event, ViewerKey& key, const KeyBindings* bindings = nullptr);

class ViewerKeys {
  public:
    // `ignoring` (may be empty) tells when presses belong to something else:
    // the pause menu's keys must not seek once it closes.
    // `bindings` (may be empty) gives the player's keys for the marks.
    explicit ViewerKeys(std::function<bool()> ignoring = {},
                        std::function<const KeyBindings*()> bindings = {})
        : ignoring_(std::move(ignoring)), bindings_(std::move(bindings)) {}
    ViewerKeys(const ViewerKeys&) = delete;
    ViewerKeys& operator=(const ViewerKeys&) = delete;
    ~ViewerKeys() { Stop(); }

    // Watches SDL's events from now on (window runs only).
    void Start();
    void Stop();
    // The keys pressed since the last call, oldest first.
    std::vector<ViewerKey> Take();

  private:
    static int Watch(void* self, SDL_Event* event);

    std::function<bool()> ignoring_;
    std::function<const KeyBindings*()> bindings_;
    std::mutex mutex_;
    std::vector<ViewerKey> pressed_;
    bool watching_ = false;
};
