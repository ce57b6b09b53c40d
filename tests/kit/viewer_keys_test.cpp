// The viewer's keys: what each key and button stands for, and presses that
// belong to the pause menu never reaching the theatre.
#include <gtest/gtest.h>

#include "kit/sdl/input/viewer_keys.h"

namespace {

SDL_Event KeyDown(SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat;
    return event;
}

SDL_Event ButtonDown(SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

TEST(ViewerKeys, EachKeyAndButtonStandsForItsViewerKey) {
    struct Case {
        SDL_Event event;
        ViewerKey key;
    };
    const Case cases[] = {
        {KeyDown(SDL_SCANCODE_SPACE), ViewerKey::kSpace},
        {KeyDown(SDL_SCANCODE_RIGHT), ViewerKey::kRight},
        {KeyDown(SDL_SCANCODE_LEFT), ViewerKey::kLeft},
        {KeyDown(SDL_SCANCODE_PAGEDOWN), ViewerKey::kPageDown},
        {KeyDown(SDL_SCANCODE_PAGEUP), ViewerKey::kPageUp},
        {KeyDown(SDL_SCANCODE_HOME), ViewerKey::kHome},
        {KeyDown(SDL_SCANCODE_END), ViewerKey::kEnd},
        {KeyDown(SDL_SCANCODE_1), ViewerKey::kDigit1},
        {KeyDown(SDL_SCANCODE_6), ViewerKey::kDigit6},
        {KeyDown(SDL_SCANCODE_F12), ViewerKey::kScreenshot},
        {ButtonDown(SDL_CONTROLLER_BUTTON_A), ViewerKey::kSpace},
        {ButtonDown(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), ViewerKey::kRight},
        {ButtonDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT), ViewerKey::kLeft},
        {ButtonDown(SDL_CONTROLLER_BUTTON_DPAD_UP), ViewerKey::kFaster},
        {ButtonDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN), ViewerKey::kSlower},
        {ButtonDown(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), ViewerKey::kPageDown},
        {ButtonDown(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), ViewerKey::kPageUp},
    };
    for (const Case& c : cases) {
        ViewerKey key{};
        ASSERT_TRUE(ViewerKeyOf(c.event, key)) << static_cast<int>(c.key);
        EXPECT_EQ(key, c.key);
    }
    // A held key's repeats, the game's own keys and other buttons are not the viewer's.
    ViewerKey key{};
    EXPECT_FALSE(ViewerKeyOf(KeyDown(SDL_SCANCODE_RIGHT, 1), key));
    EXPECT_FALSE(ViewerKeyOf(KeyDown(SDL_SCANCODE_Z), key));
    EXPECT_FALSE(ViewerKeyOf(ButtonDown(SDL_CONTROLLER_BUTTON_B), key));
}

// In a watched replay the pause menu takes the arrows and its choose button:
// those presses must not seek or step once the menu closes.
TEST(ViewerKeys, PressesWhileTheMenuIsOpenAreNotTheTheatres) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    bool menuOpen = false;
    {
        ViewerKeys keys([&menuOpen] { return menuOpen; });
        keys.Start();
        SDL_Event left = KeyDown(SDL_SCANCODE_LEFT);
        SDL_PushEvent(&left);
        menuOpen = true;
        SDL_Event down = KeyDown(SDL_SCANCODE_PAGEDOWN);
        SDL_PushEvent(&down);
        SDL_PushEvent(&left);
        menuOpen = false;
        SDL_Event space = KeyDown(SDL_SCANCODE_SPACE);
        SDL_PushEvent(&space);
        const std::vector<ViewerKey> taken = keys.Take();
        EXPECT_EQ(taken, (std::vector<ViewerKey>{ViewerKey::kLeft, ViewerKey::kSpace}));
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A tap on the picture pauses or goes on (Space); a finger on the bar seeks to where it is
// along the track, and dragging follows it; a finger that slides is no tap.
TEST(ViewerTouch, ATapIsSpaceAndAFingerOnTheBarSeeks) {
    ViewerTouch touch;
    touch.SetBar(0.9, 0.1, 0.9);
    EXPECT_FALSE(touch.OnEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)));
    EXPECT_TRUE(touch.OnEvent(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)));
    EXPECT_FALSE(touch.TakeSeek());

    touch.OnEvent(Finger(SDL_FINGERDOWN, 2, 0.3f, 0.5f));
    touch.OnEvent(Finger(SDL_FINGERMOTION, 2, 0.4f, 0.5f));
    EXPECT_FALSE(touch.OnEvent(Finger(SDL_FINGERUP, 2, 0.4f, 0.5f)));

    touch.OnEvent(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.95f));
    EXPECT_NEAR(*touch.TakeSeek(), 0.5, 1e-6);
    EXPECT_FALSE(touch.TakeSeek());
    touch.OnEvent(Finger(SDL_FINGERMOTION, 3, 0.3f, 0.6f));  // above the bar: still dragging
    touch.OnEvent(Finger(SDL_FINGERMOTION, 3, 0.7f, 0.6f));
    EXPECT_NEAR(*touch.TakeSeek(), 0.75, 1e-6);  // the last place only
    touch.OnEvent(Finger(SDL_FINGERMOTION, 3, 0.01f, 0.95f));
    EXPECT_NEAR(*touch.TakeSeek(), 0.0, 1e-6);  // past the track's end: its end
    EXPECT_FALSE(touch.OnEvent(Finger(SDL_FINGERUP, 3, 0.01f, 0.95f)));
    touch.OnEvent(Finger(SDL_FINGERMOTION, 3, 0.5f, 0.95f));
    EXPECT_FALSE(touch.TakeSeek());  // let go
}

// Through SDL's queue, as a touch screen gives them; none while the pause menu has them.
TEST(ViewerTouch, TapsReachTheTheatreOnlyWhileTheMenuIsClosed) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    bool menuOpen = false;
    {
        ViewerKeys keys([&menuOpen] { return menuOpen; });
        keys.Start();
        for (bool open : {false, true}) {
            menuOpen = open;
            SDL_Event down = Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
            SDL_Event up = Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
            SDL_PushEvent(&down);
            SDL_PushEvent(&up);
        }
        EXPECT_EQ(keys.Take(), (std::vector<ViewerKey>{ViewerKey::kSpace}));
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
