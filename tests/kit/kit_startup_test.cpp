// Starting and stopping the kit: whatever way a kit ends (stopped after a
// run, refused at its first flip, or failing halfway through its start), the
// SDL libraries it started are stopped again, and nothing else is.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "kit_test_support.h"

namespace {

// What of SDL, SDL_image and SDL_ttf is running.
struct Started {
    Uint32 sdl = SDL_WasInit(SDL_INIT_EVERYTHING);
    int png = IMG_Init(0);
    int ttf = TTF_WasInit();
};

void ExpectSame(const Started& before, const std::string& name) {
    const Started after;
    EXPECT_EQ(after.sdl, before.sdl) << name;
    EXPECT_EQ(after.png, before.png) << name;
    EXPECT_EQ(after.ttf, before.ttf) << name;
}

struct EndCase {
    const char* name;
    bool headless;
    const char* videoDriver;  // for this case only; null: the tests' own
    bool startSucceeds;
    bool flip;
};

TEST(KitStartup, EveryWayOfEndingStopsTheLibrariesTheKitStarted) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = old != nullptr ? old : "";
    // A lock of its own: a window run elsewhere must not refuse these starts.
    TempDir runtime;
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> savedRuntime =
        oldRuntime != nullptr ? std::optional<std::string>(oldRuntime) : std::nullopt;
    SetEnv("XDG_RUNTIME_DIR", runtime.Path().c_str());
    for (const EndCase& c : {
             EndCase{"headless, after a frame", true, nullptr, true, true},
             EndCase{"window, before its first flip", false, nullptr, true, false},
             EndCase{"window, refused at its first flip", false, nullptr, true, true},
             EndCase{"headless window, no such video driver", true, "nosuchdriver", false, false},
         }) {
        if (c.videoDriver != nullptr) SetEnv("SDL_VIDEODRIVER", c.videoDriver);
        const Started before;
        {
            SdlKitOptions options;
            options.headless.on = c.headless;
            options.tests.hiddenWindow = c.videoDriver != nullptr;
            options.window.startFailed = [](const std::string&) {};
            auto kit = CreateSdlKit(options);
            ASSERT_EQ(kit->InitializeKit() == 0, c.startSucceeds) << c.name << kit->LastError();
            if (c.flip) {
                kit->ClearScreen();
                kit->FlipScreen();
            }
            EXPECT_EQ(kit->FinalizeKit(), 0) << c.name;
            ExpectSame(before, c.name);
        }
        ExpectSame(before, std::string(c.name) + ", destroyed");
        SetEnv("SDL_VIDEODRIVER", saved.c_str());
    }
    if (savedRuntime) {
        SetEnv("XDG_RUNTIME_DIR", savedRuntime->c_str());
    } else {
        UnsetEnv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
