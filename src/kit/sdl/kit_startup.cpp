#include "kit/sdl/kit_startup.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "kit/sdl/pictures/media_path.h"
#include "kit/sdl/video/touch_view.h"
#include "kit/sdl/window/window_icon.h"
#include "kit/sdl/window/window_size.h"
#include "kit/sys/compose_table.h"
#include "kit/sys/heap_tuning.h"
#include "kit/sys/session_bus.h"

namespace {

constexpr char kWindowTitle[] = "Trishot";
// Smaller windows than this are taken as a mistake in the settings.
constexpr int kMinWindowWidth = 160;
constexpr int kMinWindowHeight = 120;

bool IsDisplaylessDriver(const char* driver) {
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Why window mode cannot start: when SDL fell back by itself although a display
// was named, say which one failed, so a broken X server is not mistaken for none.
std::string NoDisplayMessage() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string named;
    if (chosen == nullptr || *chosen == '\0') {
        if (x11 != nullptr && *x11 != '\0')
            named = std::string("DISPLAY=") + x11;
        else if (wayland != nullptr && *wayland != '\0')
            named = std::string("WAYLAND_DISPLAY=") + wayland;
    }
    if (named.empty()) return "no display (use --headless)";
    return "no display: cannot open " + named + " (use --headless)";
}

}  // namespace

KitStartup::KitStartup(const SdlKitOptions& options, KitParts& parts)
    : options_(options), parts_(parts) {}

bool KitStartup::Start() {
    if (Started()) return true;
    phase_ = KitPhase::kStarting;
    if (!StartParts()) {
        Stop();
        return false;
    }
    phase_ = options_.headless.on ? KitPhase::kRunning : KitPhase::kOutputPending;
    return true;
}

bool KitStartup::StartParts() {
    std::string& error = parts_.lastError;
    error.clear();
    PreferTheUserBus();
    LeaveTheComposeTableUnread();
    if (options_.headless.on) parts_.fontLookups.Start();
    // A touch is the touch controls' (or a tap in the menu), never also a click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (!StartSubsystem(SDL_INIT_EVENTS, "events", error)) return false;
    pngLoading_ = SdlLibraryGuard::PngLoading(error);
    if (!pngLoading_) return false;
    fontRendering_ = SdlLibraryGuard::FontRendering(error);
    if (!fontRendering_) return false;
    parts_.clock =
        options_.headless.on ? CreateVirtualClock(options_.headless.refreshHz) : CreateRealClock();
    if (options_.headless.on) {
        // Headless decodes while the rest starts.
        StartPreloading();
        return StartOutput();
    }
    // A window opens at the game's first flip, the start of its speed
    // calibration, whose 29 flips show nothing yet: the display's start-up
    // is then part of that wait instead of coming before it. Another copy
    // already playing is still refused here.
    return parts_.lock.Acquire(error);
}

bool KitStartup::OpenOutputIfPending() {
    if (phase_ != KitPhase::kOutputPending) return phase_ >= KitPhase::kLateStartPending;
    phase_ = KitPhase::kOpeningOutput;
    // The fonts are looked up and the pictures decode on threads of their own
    // while the window opens.
    parts_.fontLookups.Start();
    StartPreloading();
    if (StartOutput()) {
        // The controllers and the icon wait for the calibration's idle time.
        phase_ = KitPhase::kLateStartPending;
        return true;
    }
    const std::string why = parts_.lastError;
    Stop();
    parts_.lastError = why;
    if (options_.window.startFailed) options_.window.startFailed(why);
    return false;
}

// The display, the sound and what draws and plays through them.
bool KitStartup::StartOutput() {
    const bool headless = options_.headless.on;
    if (!StartVideo()) return false;
    if (!parts_.audio.Open(headless, parts_.lastError)) return false;
    parts_.audio.SetVolumes(options_.player.musicVolume, options_.player.effectsVolume);
    // Headless has no calibration to wait through: the sounds are read on
    // a thread of their own while the pictures are checked.
    if (headless) {
        std::vector<std::string> sounds;
        std::string file;
        while (parts_.preloader.NextSound(file)) sounds.push_back(file);
        parts_.audio.DecodeAheadInBackground(std::move(sounds));
    }

    VideoTarget& video = *parts_.video;
    parts_.images = std::make_unique<ImageStore>(video.Renderer(), video.OpaqueTextureFormat(),
                                                 video.Clearing());
    parts_.images->SetDecoder([this](const std::string& file, bool putOff) {
        return parts_.preloader.Take(file, putOff);
    });
    // Headless draws only the frames a screenshot takes, so most pictures never are.
    parts_.images->SetLazy(headless);
    parts_.fonts = std::make_unique<FontStore>(video.Renderer(), video.Clearing());
    parts_.debug = std::make_unique<DebugText>(video.Renderer(), video.Clearing());
    parts_.debug->Append(parts_.pendingDebug.c_str());
    parts_.pendingDebug.clear();
    parts_.input.SetScript(options_.scriptedPad, options_.scriptedEscape);
    parts_.input.SetBindings(Bindings());
    TouchSettings touch = options_.player.touch;
    if (options_.player.watching) touch.mode = TouchMode::kOff;
    parts_.input.Touch().SetSettings(touch);
    parts_.input.Touch().SetThirdUsed(options_.sceneUsesC);
    return true;
}

bool KitStartup::StartVideo() {
    std::string& error = parts_.lastError;
    parts_.video = std::make_unique<VideoTarget>();
    VideoTarget& video = *parts_.video;
    if (options_.headless.on && options_.tests.hiddenWindow) {
        return StartSubsystem(SDL_INIT_VIDEO, "video", error) &&
               video.OpenWindow(kWindowTitle, kScreenWidth, kScreenHeight, false, error, true);
    }
    if (options_.headless.on) {
        const int scale = std::max(1, options_.tests.outputScale);
        if (!video.OpenOffscreen(error, scale)) return false;
        return scale == 1 || OpenPresenter();
    }
    if (!StartSubsystem(SDL_INIT_VIDEO, "video", error)) return false;
    if (IsDisplaylessDriver(SDL_GetCurrentVideoDriver())) {
        error = NoDisplayMessage();
        return false;
    }
    KitWindowSettings start = StartingWindow();
    if (!video.OpenWindow(kWindowTitle, start.width, start.height, start.fullscreen, error)) {
        return false;
    }
    if (!OpenPresenter()) return false;
    parts_.modes = std::make_unique<WindowModes>(video.Window(), start, options_.window.changed);
    parts_.windowLoss.Start(video.Window());
    parts_.pacer = std::make_unique<WindowFlipPacer>(video, options_.window.frameDelayMs);
    error.clear();
    return true;
}

bool KitStartup::OpenPresenter() {
    parts_.presenter =
        std::make_unique<Presenter>(parts_.video->Renderer(), options_.window.settings.scaleMode);
    // The touch controls are laid out on the output as each frame places the canvas; their
    // painter goes with the presenter, before the renderer.
    auto touch = std::make_shared<TouchView>(parts_.video->Renderer());
    parts_.presenter->overScreen = [this, touch](int outW, int outH, const SDL_Rect& place) {
        TouchInput& input = parts_.input.Touch();
        input.SetOutput(outW, outH, place);
        if (input.Pad().Shown()) touch->Draw(input.Pad());
    };
    return parts_.presenter->Open(parts_.lastError);
}

bool KitStartup::StartSubsystem(Uint32 flags, const char* what, std::string& error) {
    SdlLibraryGuard subsystem = SdlLibraryGuard::Subsystem(flags, what, error);
    if (!subsystem) return false;
    subsystems_.push_back(std::move(subsystem));
    return true;
}

// The pictures decode on worker threads from here on, while the rest
// starts and the speed calibration flips; the game's loads take them.
void KitStartup::StartPreloading() {
    KeepLargeBlocksInHeap();
    const std::string dir = FirstExistingMediaDir(options_.mediaDirs);
    // Headless decodes a picture only when a screenshot draws it.
    if (!dir.empty()) {
        parts_.preloader.Start(dir, std::clamp(SDL_GetCPUCount() - 1, 1, 4), options_.headless.on);
    }
}

// The start-up flips (the game's speed calibration) mostly wait: pictures
// the workers have decoded become textures in that time, and the sounds
// are read, so the game's loads right after find them made. Never in the
// last few of those flips, whose timing the calibration reads, nor with
// less than half a period left.
void KitStartup::WorkAhead() {
    constexpr int kQuietLastFlips = 4;
    WindowFlipPacer* pacer = parts_.pacer.get();
    if (pacer == nullptr || !parts_.images) return;
    // At the latest with the game's first picture, even where the flips left no time.
    if (pacer->StartUpFlipsLeft() <= 1) FinishLateStart();
    if (pacer->StartUpFlipsLeft() <= kQuietLastFlips) return;
    if (phase_ == KitPhase::kLateStartPending && pacer->TimeLeftMs() > pacer->PeriodMs() / 2) {
        FinishLateStart();
    }
    std::string file;
    LoadedPicture picture;
    while (pacer->TimeLeftMs() > pacer->PeriodMs() / 2) {
        if (parts_.preloader.TakeAnyReady(file, picture)) {
            parts_.images->MakeAhead(file, std::move(picture));
        } else if (parts_.preloader.NextSound(file)) {
            parts_.audio.DecodeAhead(file);
        } else {
            return;
        }
    }
}

// What a window can do without until the title: done in the wait of a
// start-up flip, off the way to the first one.
void KitStartup::FinishLateStart() {
    if (phase_ != KitPhase::kLateStartPending) return;
    phase_ = KitPhase::kRunning;
    SetWindowIcon(parts_.video->Window(), options_.mediaDirs);
    // A controller is welcome but not needed.
    std::string ignored;
    if (StartSubsystem(SDL_INIT_GAMECONTROLLER, "game controllers", ignored)) {
        AddControllerMappings();
        parts_.input.OpenControllers();
    }
}

void KitStartup::Stop() {
    const bool sdlStarted = Started();
    parts_.preloader.Stop();
    parts_.fontLookups.Wait();
    parts_.debug.reset();
    parts_.fonts.reset();
    parts_.images.reset();
    parts_.audio.Close();
    parts_.input.Close();
    parts_.pacer.reset();
    parts_.modes.reset();
    parts_.presenter.reset();
    parts_.video.reset();
    parts_.windowLoss.Settle();
    parts_.clock.reset();
    fontRendering_ = SdlLibraryGuard();
    pngLoading_ = SdlLibraryGuard();
    while (!subsystems_.empty()) subsystems_.pop_back();
    parts_.lock.Release();
    if (sdlStarted && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    phase_ = KitPhase::kStopped;
    parts_.window = WindowState{};
    parts_.overlayDrawn = false;
}

// The windowed size asked for (by scale, or as remembered) and whether to
// start in fullscreen.
KitWindowSettings KitStartup::StartingWindow() const {
    KitWindowSettings start = options_.window.settings;
    const int scale = options_.window.scale;
    if (scale > 0) {
        SDL_Rect usable{0, 0, 0, 0};
        SDL_GetDisplayUsableBounds(0, &usable);
        const ScaledWindowSize size = WindowSizeForScale(scale, usable.w, usable.h);
        if (size.clamped) {
            std::fprintf(stderr, "trishot: --scale %d does not fit the %dx%d display; using %d\n",
                         scale, usable.w, usable.h, size.scale);
        }
        start.width = size.width;
        start.height = size.height;
    }
    start.width = std::max(start.width, kMinWindowWidth);
    start.height = std::max(start.height, kMinWindowHeight);
    return start;
}

void KitStartup::AddControllerMappings() {
    const std::string& file = options_.player.controllerMappingsFile;
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return;  // none of the player's own
    if (SDL_GameControllerAddMappingsFromFile(file.c_str()) < 0) {
        std::fprintf(stderr, "trishot: %s: cannot use these controller mappings: %s\n",
                     file.c_str(), SDL_GetError());
    }
}

KeyBindings KitStartup::Bindings() const {
    KeyBindings bindings;
    std::string ignored;  // the entry has checked and reported every name
    for (const auto& [action, keys] : options_.player.keyBindings)
        bindings.Bind(action, keys, ignored);
    for (const auto& [action, buttons] : options_.player.buttonBindings)
        bindings.BindButtons(action, buttons, ignored);
    return bindings;
}
