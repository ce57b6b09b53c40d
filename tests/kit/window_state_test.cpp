// When the pump pauses the game and when the window counts as closed.
#include "kit/sdl/window/window_state.h"

#include <gtest/gtest.h>

namespace {

// Every field other than the type and the window event id stays zero, so a state fed from here can
// only react to those two.
SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    return event;
}

TEST(KitWindowState, PausesOnlyWhileUnfocusedOrMinimised) {
    // Each step gives an event and what Paused must say right after it. Steps build on one another
    // within a case, so their order matters.
    struct Step {
        SDL_WindowEventID event;
        bool paused;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Focus and minimising count separately. In "minimised and restored", focus coming back while
    // still minimised leaves the game paused, and only RESTORED ends it. In the last case
    // MAXIMIZED ends a minimise just as RESTORED does.
    const std::vector<Case> cases = {
        // No window manager: never told of focus, never paused.
        {"no focus news", {{SDL_WINDOWEVENT_SHOWN, false}, {SDL_WINDOWEVENT_EXPOSED, false}}},
        {"focus lost and regained",
         {{SDL_WINDOWEVENT_FOCUS_GAINED, false},
          {SDL_WINDOWEVENT_FOCUS_LOST, true},
          {SDL_WINDOWEVENT_EXPOSED, true},
          {SDL_WINDOWEVENT_FOCUS_GAINED, false}}},
        {"minimised and restored",
         {{SDL_WINDOWEVENT_FOCUS_GAINED, false},
          {SDL_WINDOWEVENT_MINIMIZED, true},
          {SDL_WINDOWEVENT_FOCUS_GAINED, true},
          {SDL_WINDOWEVENT_RESTORED, false}}},
        {"minimised without focus news",
         {{SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_MAXIMIZED, false}}},
    };
    for (const Case& c : cases) {
        // A fresh state per case, so nothing carries over; it must start unpaused before any event
        // arrives.
        WindowState state;
        EXPECT_FALSE(state.Paused()) << c.name;
        for (const Step& step : c.steps) {
            state.OnEvent(WindowEvent(step.event));
            EXPECT_EQ(state.Paused(), step.paused) << c.name << " after event " << step.event;
        }
        EXPECT_FALSE(state.Closed()) << c.name;
    }
}

// Two separate states, so each kind of event is shown to close by itself.
TEST(KitWindowState, QuitOrWindowCloseCloses) {
    WindowState byClose;
    byClose.OnEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(byClose.Closed());

    WindowState byQuit;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    byQuit.OnEvent(quit);
    EXPECT_TRUE(byQuit.Closed());
}

}  // namespace
