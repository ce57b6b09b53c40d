// The event pump with the touch controls: the pause button pauses as the
// pause key does, and while paused a finger is the menu's, never the stick's.
// Headless, so the pump hands back at once instead of waiting out the pause.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/sdl/input/event_pump.h"
#include "kit/sdl/kit_parts.h"

namespace {

void PushFinger(Uint32 type, SDL_FingerID finger, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x / 640.0f;
    event.tfinger.y = y / 480.0f;
    SDL_PushEvent(&event);
}

TEST(KitTouchPump, ThePauseButtonPausesAndAPausedFingerIsNotTheSticks) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        SdlKitOptions options;
        options.headless.on = true;
        KitParts parts;
        parts.video = std::make_unique<VideoTarget>();
        std::string error;
        ASSERT_TRUE(parts.video->OpenWindow("touch", 640, 480, false, error, true)) << error;
        parts.modes =
            std::make_unique<WindowModes>(parts.video->Window(), KitWindowSettings{}, nullptr);
        FaultPause faults(nullptr);
        EventPump pump(options, {parts.window, parts.windowLoss, parts.input, parts.audio,
                                 parts.modes, parts.presenter, parts.pacer, faults, nullptr});
        TouchInput& touch = parts.input.Touch();
        touch.SetSettings({TouchMode::kOn, TouchSize::kMedium, 50});
        touch.SetOutput(640, 480, SDL_Rect{0, 0, 640, 480});
        const TouchButtonPlace* pause = nullptr;
        for (const TouchButtonPlace& button : touch.Pad().Layout().buttons) {
            if (button.control == TouchControl::kPause) pause = &button;
        }
        ASSERT_NE(pause, nullptr);

        PushFinger(SDL_FINGERDOWN, 1, pause->cx, pause->cy);
        PushFinger(SDL_FINGERUP, 1, pause->cx, pause->cy);
        EXPECT_TRUE(pump.Process());
        EXPECT_TRUE(parts.window.Paused());
        PushFinger(SDL_FINGERDOWN, 2, 100, 300);
        EXPECT_TRUE(pump.Process());
        EXPECT_FALSE(touch.Pad().Stick().Held());
        // Once the game goes on (the menu's Resume, or P here), the next thumb takes the stick.
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_P;
        SDL_PushEvent(&key);
        EXPECT_TRUE(pump.Process());
        EXPECT_FALSE(parts.window.Paused());
        PushFinger(SDL_FINGERDOWN, 4, 100, 300);
        EXPECT_TRUE(pump.Process());
        EXPECT_TRUE(touch.Pad().Stick().Held());
        parts.input.Close();
        parts.modes.reset();
        parts.video.reset();
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
