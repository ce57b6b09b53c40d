/*
 * Folds SDL's events into the flags that Closed and Paused read. Closing is final, as nothing here
 * clears it, while focus and minimising follow the latest event.
 */
#include "kit/sdl/window/window_state.h"

void WindowState::OnEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        closed_ = true;
        return;
    }
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // From the first focus event on, a lack of focus counts as a reason to pause.
            focusKnown_ = true;
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusKnown_ = true;
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back maximised, so either event ends that pause.
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        default:
            break;
    }
}
