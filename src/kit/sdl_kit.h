// The SDL2 implementation of the kit, in its two modes: a real window, or
// headless (offscreen software target, virtual clock, no sound device).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/kit.h"

struct SdlKitOptions {
    bool headless = false;
    // Headless: the virtual display rate; after n flips GetTimeMs reads n * 1000 / refreshHz.
    int refreshHz = 60;
    // Fixed random seed; the clock seeds it otherwise.
    std::optional<std::uint32_t> seed;
    // When set, these replace the keyboard and controller (input scripts).
    std::function<int()> scriptedPad;      // GetPadInput bits
    std::function<bool()> scriptedEscape;  // IsKeyPressed(1)
    // Polled by ProcessMessage: true ends the run as if the window were closed.
    std::function<bool()> quitRequested;
    // Folders searched for "media\..." paths, in order; empty: beside the
    // executable, then ../share/trishot/media next to it, then ./media.
    std::vector<std::string> mediaDirs;
    // Headless only: draw into a hidden window of the current video driver
    // (offscreen), on the renderer a real window would get, instead of the
    // offscreen surface; the kit's tests read every renderer back this way.
    bool headlessHiddenWindow = false;
};

class SdlKit : public KitBackend {
  public:
    // Writes what has been drawn since the last flip to a PNG; false on failure
    // (the reason in LastError()). Call before FlipScreen.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // Why the last failing operation (InitializeKit above all) failed.
    virtual std::string LastError() const = 0;
    // SDL's name of the renderer drawing the frames ("software", "opengl"...);
    // empty before the kit starts.
    virtual std::string RendererName() const = 0;
};

std::unique_ptr<SdlKit> CreateSdlKit(const SdlKitOptions& options);

// Where a game path ("media\\name.png") lives on disk: the first existing file
// among the media folders; "" when none has it.
std::string ResolveMediaPath(const std::string& gamePath,
                             const std::vector<std::string>& mediaDirs);
