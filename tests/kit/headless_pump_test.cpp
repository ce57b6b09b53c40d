// Headless with scripted keys reads the event queue only now and then, yet a
// quit (Ctrl+C arrives as one) still ends the run.
#include <gtest/gtest.h>

#include "kit_test_support.h"

namespace {

TEST(KitHeadlessPump, AScriptedRunStillSeesAQuitEventSoon) {
    SdlKitOptions options;
    options.scriptedPad = [] { return 0; };
    options.scriptedEscape = [] { return false; };
    HeadlessKit kit(options);
    ASSERT_EQ(kit->ProcessMessage(), 0);
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    int iterations = 1;
    while (kit->ProcessMessage() == 0 && iterations < 1000) ++iterations;
    EXPECT_LE(iterations, 64);
    EXPECT_EQ(kit->ProcessMessage(), -1);  // stays closed
}

}  // namespace
