// Starting the SDL kit and stopping it: which parts are made, in which
// order, and the one phase the kit is in. It lives beside the facade rather
// than in a room because it puts every room together.
//
// The order is tuned for a window's first second. InitializeKit only starts
// SDL's events, SDL_image and SDL_ttf and takes the one-copy lock; the window
// opens at the first call that needs it (the game's first flip, where its
// speed calibration starts), so the display's start-up falls in the
// calibration's 29 unseen flips instead of before them. The icon and the
// controllers come later still, in the calibration's idle time (WorkAhead).
// Headless has no calibration: it opens everything in InitializeKit.
#pragma once

#include <string>
#include <vector>

#include "kit/sdl/kit_parts.h"
#include "kit/sdl/sdl_libraries.h"
#include "kit/sdl_kit.h"

// In the order a kit goes through them (Started and OpenOutputIfPending compare).
enum class KitPhase {
    kStopped,           // before InitializeKit, after FinalizeKit or a failed start
    kStarting,          // inside InitializeKit; a failure here stops without SDL_Quit
    kOutputPending,     // window mode: started; the window opens at the first call needing it
    kOpeningOutput,     // opening the window, the sound and what draws through them
    kLateStartPending,  // window open; the icon and controllers wait for idle time
    kRunning,           // everything started
};

class KitStartup {
  public:
    // Both must outlive the start-up.
    KitStartup(const SdlKitOptions& options, KitParts& parts);
    KitStartup(const KitStartup&) = delete;
    KitStartup& operator=(const KitStartup&) = delete;
    ~KitStartup() { Stop(); }

    // InitializeKit: false (why in parts.lastError) when the kit could not start.
    bool Start();
    // Takes every part down, in the reverse order of their start.
    void Stop();

    KitPhase Phase() const { return phase_; }
    // InitializeKit has succeeded and the kit has not stopped since.
    bool Started() const { return phase_ >= KitPhase::kOutputPending; }
    bool OutputPending() const { return phase_ == KitPhase::kOutputPending; }
    // Opens the window at the first call that needs it; true while the output
    // is open. When it cannot open, the kit stops and options.window.startFailed
    // hears why.
    bool OpenOutputIfPending();

    // In a window's flip, between drawing and presenting: the start-up's work
    // that fills the wait for the display (see kit_startup.cpp).
    void WorkAhead();

  private:
    bool StartParts();
    bool StartSubsystem(Uint32 flags, const char* what, std::string& error);
    bool StartOutput();
    bool StartVideo();
    bool OpenPresenter();
    void StartPreloading();
    void FinishLateStart();
    KitWindowSettings StartingWindow() const;
    void AddControllerMappings();
    KeyBindings Bindings() const;

    const SdlKitOptions& options_;
    KitParts& parts_;
    KitPhase phase_ = KitPhase::kStopped;
    // In the order they started; stopped in reverse.
    std::vector<SdlLibraryGuard> subsystems_;
    SdlLibraryGuard pngLoading_;
    SdlLibraryGuard fontRendering_;
};
