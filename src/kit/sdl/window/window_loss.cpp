/*
 * Learns of an X11 window's destruction by two routes that set one shared flag: the DestroyNotify
 * event among the pumped events, and X errors that name the window. Start arms both, Lost can be
 * asked at any time after, and Settle ends the watch. The state belongs to the process, not to the
 * object, so one window is watched at a time. Without X11 the flag stays false.
 */
#include "kit/sdl/window/window_loss.h"

#include <SDL_syswm.h>

#include <atomic>

namespace {

std::atomic<bool> lost{false};

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's error handler is one per process: errors about the watched window
// mark it lost, every other error goes to the handler that was there before.
std::atomic<unsigned long> watchedWindow{0};
Display* watchedDisplay = nullptr;
XErrorHandler previousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    if (watchedWindow != 0 && error->resourceid == watchedWindow) {
        lost = true;
        return 0;
    }
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}
#endif

}  // namespace

void WindowLossWatch::Start(SDL_Window* window) {
    lost = false;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL fills the struct only when the caller has stated the version it was built with.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    watchedWindow = info.info.x11.window;
    watchedDisplay = info.info.x11.display;
    // Installed once per process: a second call would save OnXError as its own previous handler,
    // and an error about another window would then recurse without end.
    static const bool installed = [] {
        previousHandler = XSetErrorHandler(OnXError);
        return true;
    }();
    (void)installed;
    // SDL leaves these raw system events off by default, and OnEvent depends on them.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

void WindowLossWatch::OnEvent(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && watchedWindow != 0 && x.xdestroywindow.window == watchedWindow) {
        lost = true;
    }
#else
    (void)event;
#endif
}

bool WindowLossWatch::Lost() const {
    return lost;
}

void WindowLossWatch::Settle() {
#if defined(SDL_VIDEO_DRIVER_X11)
    // The round trip brings in errors still under way while the window's id still matches; once
    // the id is cleared they would go to the previous handler.
    if (watchedDisplay != nullptr) XSync(watchedDisplay, False);
    watchedDisplay = nullptr;
    watchedWindow = 0;
#endif
}
