// The viewer's keys in a window (the theatre's and F12), read from every
// event SDL queues through an event watch, so the pump needs no change and a
// key pressed while the game waits anywhere still counts. The game's own keys
// and the kit's window keys are left as they are.
#pragma once

#include <SDL.h>

#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "kit/viewer_port.h"

// Fingers on a watched run: a tap on the picture stands for Space (pause and go on), a finger
// on the bar along the bottom seeks to where it is along the bar. Places are fractions of the
// output, as SDL gives a finger's.
class ViewerTouch {
  public:
    // Where the bar lies: its top, and its track's two ends.
    void SetBar(double top, double left, double right);
    // A finger's event; true when it made a tap.
    bool OnEvent(const SDL_Event& event);
    std::optional<double> TakeSeek() { return std::exchange(seek_, std::nullopt); }

  private:
    double Along(double x) const;

    double barTop_ = 1.0, trackLeft_ = 0.0, trackRight_ = 1.0;
    std::optional<SDL_FingerID> dragging_, tapping_;
    double downX_ = 0, downY_ = 0;
    std::optional<double> seek_;
};

// The viewer key a key press or a controller button stands for; false for none.
bool ViewerKeyOf(const SDL_Event& event, ViewerKey& key);

class ViewerKeys {
  public:
    // `ignoring` (may be empty) tells when presses belong to something else:
    // the pause menu's keys must not seek once it closes.
    explicit ViewerKeys(std::function<bool()> ignoring = {}) : ignoring_(std::move(ignoring)) {}
    ViewerKeys(const ViewerKeys&) = delete;
    ViewerKeys& operator=(const ViewerKeys&) = delete;
    ~ViewerKeys() { Stop(); }

    // Watches SDL's events from now on (window runs only).
    void Start();
    void Stop();
    // The keys pressed since the last call, oldest first.
    std::vector<ViewerKey> Take();
    // The bar's place for the fingers, and where one dragged along it last.
    void SetBar(double top, double left, double right);
    std::optional<double> TakeSeek();

  private:
    static int Watch(void* self, SDL_Event* event);

    std::function<bool()> ignoring_;
    std::mutex mutex_;
    std::vector<ViewerKey> pressed_;
    ViewerTouch touch_;
    bool watching_ = false;
};
