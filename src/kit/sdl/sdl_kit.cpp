// The SDL kit: composes the parts; the mode (window or headless) only chooses
// which video target, clock and audio device are used.
#include "kit/sdl_kit.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kit/sdl/audio/audio.h"
#include "kit/sdl/timing/clock.h"
#include "kit/sys/compose_table.h"
#include "kit/sdl/text/debug_text.h"
#include "kit/sdl/video/draw_gate.h"
#include "kit/sdl/timing/fast_forward.h"
#include "kit/sdl/text/font_files.h"
#include "kit/sdl/text/fonts.h"
#include "kit/sys/heap_tuning.h"
#include "kit/sdl/pictures/images.h"
#include "kit/sdl/input/input.h"
#include "kit/sys/instance_lock.h"
#include "kit/sdl/input/key_bindings.h"
#include "kit/sdl/pictures/media_path.h"
#include "kit/sdl/pictures/media_preloader.h"
#include "kit/sdl/video/presenter.h"
#include "kit/sdl/random.h"
#include "kit/sys/session_bus.h"
#include "kit/sdl/video/video.h"
#include "kit/sdl/timing/window_flip_pacer.h"
#include "kit/sdl/window/window_icon.h"
#include "kit/sdl/window/window_loss.h"
#include "kit/sdl/window/window_modes.h"
#include "kit/sdl/window/window_size.h"
#include "kit/sdl/window/window_state.h"

namespace {

constexpr char kWindowTitle[] = "Trishot";
// Waiting while paused: wake now and then to poll the quit request.
constexpr int kPausedWaitMs = 100;
// Headless with scripted keys has no window and reads no keyboard: only a
// signal (Ctrl+C) brings an event that counts, so the queue is read once in
// this many iterations rather than in each.
constexpr int kScriptedHeadlessPumpEvery = 64;
// Smaller windows than this are taken as a mistake in the settings.
constexpr int kMinWindowWidth = 160;
constexpr int kMinWindowHeight = 120;

Uint8 Clamp255(int value) {
    return static_cast<Uint8>(std::clamp(value, 0, 255));
}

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

class SdlKitImpl : public SdlKit {
  public:
    explicit SdlKitImpl(const SdlKitOptions& options)
        : options_(options),
          random_(options.seed ? *options.seed : ClockSeed()),
          gate_(options.headless ? options.frameWanted : nullptr),
          fastForward_(options.tabFastForward && !options.headless) {}
    ~SdlKitImpl() override { Shutdown(); }

    int ChangeWindowMode(int) override { return 0; }

    int InitializeKit() override {
        if (initialized_) return 0;
        if (!Start()) {
            Shutdown();
            return -1;
        }
        initialized_ = true;
        return 0;
    }

    int FinalizeKit() override {
        Shutdown();
        return 0;
    }

    int ProcessMessage() override {
        if (!initialized_ || !Ready()) return -1;
        if (pacer_) pacer_->BeforeInput(!window_.Paused() && !fastForward_.Running());
        Pump();
        if (options_.headless) return window_.Closed() ? -1 : 0;
        if (window_.Paused() && !window_.Closed()) WhilePaused();
        return window_.Closed() ? -1 : 0;
    }

    int SetDrawTarget(int target) override { return target == kDrawTargetBack ? 0 : -1; }

    int ClearScreen() override {
        if (!Ready()) return -1;
        gate_.BeginFrame();
        if (gate_.Drawing()) video_->Clear();
        return 0;
    }

    int FlipScreen() override {
        // A window's first flip opens it: the speed calibration counts from the
        // ask, read only then (every other flip asks at once, and headless never).
        const double openingAskedMs = outputPending_ ? WindowFlipPacer::NowMs() : -1;
        if (!Ready()) return -1;
        if (gate_.Drawing()) {
            DrawOverlay();
            // Watching a replay at 4x: the skipped flips are not presented.
            if (!fastForward_.SkipPresent()) {
                if (pacer_ && openingAskedMs >= 0) pacer_->FlipAskedAt(openingAskedMs);
                if (pacer_) pacer_->FlipAsked();
                // Drawn before the wait, so that at the deadline only the swap
                // is left; the start-up's work ahead fills the wait.
                if (presenter_) {
                    video_->FlushClear();
                    presenter_->Prepare(false);
                }
                MakeMediaAhead();
                if (pacer_) pacer_->BeforePresent();
                if (pacer_ && pacer_->PresentSkipped()) {
                    // A calibration flip left unpresented: nothing to show yet.
                } else if (presenter_) {
                    presenter_->Show();
                } else {
                    video_->Present();
                }
                if (pacer_) pacer_->AfterPresent();
            }
        }
        redraw_ = false;
        clock_->OnFlip();
        overlayDrawn_ = false;
        return 0;
    }

    int GetTimeMs() override { return clock_ ? clock_->NowMs() : 0; }
    int GetRandom(int max) override { return random_.Next(max); }
    int IsKeyPressed(int code) override {
        return code == kKeyEscape && input_.EscapeHeld() ? 1 : 0;
    }
    int GetPadInput(int) override { return input_.PadBits(); }

    int LoadImageFile(const char* path) override {
        Ready();
        const std::string file = Resolve(path);
        const int handle = images_ && !file.empty() ? images_->Load(file) : -1;
        if (handle < 0) RecordFailure(path);
        return handle;
    }

    int LoadImageStrip(const char* path, int count, int columns, int rows, int cellW, int cellH,
                       int* handles) override {
        Ready();
        const std::string file = Resolve(path);
        if (images_ && !file.empty() &&
            images_->LoadStrip(file, count, columns, rows, cellW, cellH, handles)) {
            return 0;
        }
        RecordFailure(path);
        return -1;
    }

    int CutImage(int x, int y, int w, int h, int image) override {
        Ready();
        return images_ ? images_->Cut(x, y, w, h, image) : -1;
    }

    int DrawImage(int x, int y, int image, int transparent) override {
        Ready();
        if (!gate_.Drawing()) return images_ && images_->Valid(image) ? 0 : -1;
        return images_ && images_->Draw(x, y, image, transparent != 0, tint_) ? 0 : -1;
    }

    int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent,
                         int mirror) override {
        Ready();
        if (!gate_.Drawing()) return images_ && images_->Valid(image) ? 0 : -1;
        return images_ && images_->DrawRotated(x, y, scale, angle, image, transparent != 0,
                                               mirror != 0, tint_)
                   ? 0
                   : -1;
    }

    int SetDrawBrightness(int r, int g, int b) override {
        tint_ = DrawTint{Clamp255(r), Clamp255(g), Clamp255(b)};
        return 0;
    }

    KitColor MakeColor(int r, int g, int b) override {
        return (KitColor{Clamp255(r)} << 16) | (KitColor{Clamp255(g)} << 8) | Clamp255(b);
    }

    int CreateFontToHandle(const char* name, int size, int thickness, int type, int, int edge,
                           int italic, int, int) override {
        if (!Ready() || !fonts_) return -1;
        FontRequest request;
        request.name = name;
        request.size = size;
        request.thickness = thickness;
        request.outlined = type > 0 && (type & 1) != 0;
        request.edge = edge;
        request.italic = italic > 0;
        return fonts_->Create(request);
    }

    int GetTextWidthWithFont(const char* text, int bytes, int font, int) override {
        Ready();
        return fonts_ ? fonts_->Width(text, bytes, font) : -1;
    }

    int DrawTextWithFont(int x, int y, const char* text, KitColor colour, int font,
                         KitColor edgeColour, int) override {
        Ready();
        if (!gate_.Drawing()) return fonts_ && fonts_->Valid(font) && text != nullptr ? 0 : -1;
        return fonts_ && fonts_->Draw(x, y, text, colour, font, edgeColour, tint_) ? 0 : -1;
    }

    int PrintDebugText(const char* text) override {
        if (debug_) {
            debug_->Append(text);
        } else if (text != nullptr) {
            pendingDebug_ += text;
        }
        return 0;
    }

    int LoadSoundFile(const char* path, int copies) override {
        Ready();
        const std::string file = Resolve(path);
        const int handle = initialized_ && !file.empty() ? audio_.Load(file, copies) : -1;
        if (handle < 0) RecordFailure(path);
        return handle;
    }

    int PlaySoundHandle(int sound, int type, int) override {
        Ready();
        return audio_.Play(sound, type == kPlayLoop) ? 0 : -1;
    }

    int StopSoundHandle(int sound) override {
        Ready();
        audio_.Stop(sound);
        return 0;
    }

    int ShowMessageBox(const char* caption, const char* text) override {
        if (video_ && video_->Window() != nullptr &&
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, video_->Window()) == 0) {
            return 0;
        }
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return 0;
    }

    const char* LastLoadFailure() override { return lastLoadFailure_.c_str(); }

    bool SaveScreenshot(const std::string& path) override {
        if (!Ready()) {
            lastError_ = "the kit is not running";
            return false;
        }
        if (!gate_.Drawing()) {
            lastError_ = "this iteration's frame was not drawn (frameWanted said no)";
            return false;
        }
        DrawOverlay();
        return video_->SavePng(path, lastError_);
    }

    bool SaveOutputPng(const std::string& path) override {
        if (!Ready()) return SaveScreenshot(path);
        if (!presenter_) return SaveScreenshot(path);
        DrawOverlay();
        video_->FlushClear();
        return presenter_->SaveOutputPng(path, lastError_);
    }

    std::string LastError() const override { return lastError_; }
    std::string RendererName() const override { return video_ ? video_->RendererName() : ""; }

  private:
    bool InitSubsystem(Uint32 flags, const char* what) {
        if (SDL_InitSubSystem(flags) != 0) {
            lastError_ = std::string("cannot start ") + what + ": " + SDL_GetError();
            return false;
        }
        subsystems_.push_back(flags);
        return true;
    }

    bool StartVideo() {
        video_ = std::make_unique<VideoTarget>();
        if (options_.headless && options_.headlessHiddenWindow) {
            return InitSubsystem(SDL_INIT_VIDEO, "video") &&
                   video_->OpenWindow(kWindowTitle, kScreenWidth, kScreenHeight, false, lastError_,
                                      true);
        }
        if (options_.headless) {
            const int scale = std::max(1, options_.headlessOutputScale);
            if (!video_->OpenOffscreen(lastError_, scale)) return false;
            return scale == 1 || OpenPresenter();
        }
        if (!InitSubsystem(SDL_INIT_VIDEO, "video")) return false;
        if (IsDisplaylessDriver(SDL_GetCurrentVideoDriver())) {
            lastError_ = NoDisplayMessage();
            return false;
        }
        KitWindowSettings start = StartingWindow();
        if (!video_->OpenWindow(kWindowTitle, start.width, start.height, start.fullscreen,
                                lastError_)) {
            return false;
        }
        if (!OpenPresenter()) return false;
        modes_ = std::make_unique<WindowModes>(video_->Window(), start, options_.windowChanged);
        windowLoss_.Start(video_->Window());
        pacer_ = std::make_unique<WindowFlipPacer>(*video_, options_.frameDelayMs);
        // The controllers and the icon wait for the calibration's idle time.
        lateStartPending_ = true;
        lastError_.clear();
        return true;
    }

    // What a window can do without until the title: done in the wait of a
    // start-up flip, off the way to the first one.
    void FinishLateStart() {
        if (!lateStartPending_) return;
        lateStartPending_ = false;
        SetWindowIcon(video_->Window(), options_.mediaDirs);
        // A controller is welcome but not needed.
        std::string ignored;
        std::swap(ignored, lastError_);
        if (InitSubsystem(SDL_INIT_GAMECONTROLLER, "game controllers")) {
            AddControllerMappings();
            input_.OpenControllers();
        }
        std::swap(ignored, lastError_);
    }

    bool Start() {
        lastError_.clear();
        PreferTheUserBus();
        LeaveTheComposeTableUnread();
        if (options_.headless) fontLookups_.Start();
        if (!InitSubsystem(SDL_INIT_EVENTS, "events")) return false;
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            lastError_ = std::string("cannot start PNG loading: ") + IMG_GetError();
            return false;
        }
        imageInit_ = true;
        if (TTF_Init() != 0) {
            lastError_ = std::string("cannot start font rendering: ") + TTF_GetError();
            return false;
        }
        ttfInit_ = true;
        clock_ = options_.headless ? CreateVirtualClock(options_.refreshHz) : CreateRealClock();
        if (options_.headless) {
            // Headless decodes while the rest starts.
            StartPreloading();
            return StartOutput();
        }
        // A window opens at the game's first flip, the start of its speed
        // calibration, whose 29 flips show nothing yet: the display's start-up
        // is then part of that wait instead of coming before it. Another copy
        // already playing is still refused here.
        if (!lock_.Acquire(lastError_)) return false;
        outputPending_ = true;
        return true;
    }

    // The display, the sound and what draws and plays through them.
    bool StartOutput() {
        if (!StartVideo()) return false;
        if (!audio_.Open(options_.headless, lastError_)) return false;
        audio_.SetVolumes(options_.musicVolume, options_.effectsVolume);
        // Headless has no calibration to wait through: the sounds are read on
        // a thread of their own while the pictures are checked.
        if (options_.headless) {
            std::vector<std::string> sounds;
            std::string file;
            while (preloader_.NextSound(file)) sounds.push_back(file);
            audio_.DecodeAheadInBackground(std::move(sounds));
        }

        images_ = std::make_unique<ImageStore>(video_->Renderer(), video_->OpaqueTextureFormat(),
                                               video_->Clearing());
        images_->SetDecoder(
            [this](const std::string& file, bool putOff) { return preloader_.Take(file, putOff); });
        // Headless draws only the frames a screenshot takes, so most pictures never are.
        images_->SetLazy(options_.headless);
        fonts_ = std::make_unique<FontStore>(video_->Renderer(), video_->Clearing());
        debug_ = std::make_unique<DebugText>(video_->Renderer(), video_->Clearing());
        debug_->Append(pendingDebug_.c_str());
        pendingDebug_.clear();
        input_.SetScript(options_.scriptedPad, options_.scriptedEscape);
        input_.SetBindings(Bindings());
        return true;
    }

    // Opens the window at the first call that needs it. When it cannot open,
    // the kit stops and options_.startFailed hears why.
    bool Ready() {
        if (!outputPending_) return video_ != nullptr;
        outputPending_ = false;
        StartBackgroundWork();
        if (StartOutput()) return true;
        const std::string why = lastError_;
        Shutdown();
        lastError_ = why;
        if (options_.startFailed) options_.startFailed(why);
        return false;
    }

    void StartBackgroundWork() {
        if (backgroundStarted_ || options_.headless) return;
        backgroundStarted_ = true;
        fontLookups_.Start();
        StartPreloading();
    }

    // The pictures decode on worker threads from here on, while the rest
    // starts and the speed calibration flips; the game's loads take them.
    void StartPreloading() {
        KeepLargeBlocksInHeap();
        const std::string dir = FirstExistingMediaDir(options_.mediaDirs);
        // Headless decodes a picture only when a screenshot draws it.
        if (!dir.empty()) {
            preloader_.Start(dir, std::clamp(SDL_GetCPUCount() - 1, 1, 4), options_.headless);
        }
    }

    // The start-up flips (the game's speed calibration) mostly wait: pictures
    // the workers have decoded become textures in that time, and the sounds
    // are read, so the game's loads right after find them made. Never in the
    // last few of those flips, whose timing the calibration reads, nor with
    // less than half a period left.
    void MakeMediaAhead() {
        constexpr int kQuietLastFlips = 4;
        if (!pacer_ || !images_) return;
        // At the latest with the game's first picture, even where the flips left no time.
        if (pacer_->StartUpFlipsLeft() <= 1) FinishLateStart();
        if (pacer_->StartUpFlipsLeft() <= kQuietLastFlips) return;
        if (lateStartPending_ && pacer_->TimeLeftMs() > pacer_->PeriodMs() / 2) FinishLateStart();
        std::string file;
        LoadedPicture picture;
        while (pacer_->TimeLeftMs() > pacer_->PeriodMs() / 2) {
            if (preloader_.TakeAnyReady(file, picture)) {
                images_->MakeAhead(file, std::move(picture));
            } else if (preloader_.NextSound(file)) {
                audio_.DecodeAhead(file);
            } else {
                return;
            }
        }
    }

    bool OpenPresenter() {
        presenter_ = std::make_unique<Presenter>(video_->Renderer(), options_.window.scaleMode);
        return presenter_->Open(lastError_);
    }

    // The windowed size asked for (by scale, or as remembered) and whether to
    // start in fullscreen.
    KitWindowSettings StartingWindow() const {
        KitWindowSettings start = options_.window;
        if (options_.scale > 0) {
            SDL_Rect usable{0, 0, 0, 0};
            SDL_GetDisplayUsableBounds(0, &usable);
            const ScaledWindowSize size = WindowSizeForScale(options_.scale, usable.w, usable.h);
            if (size.clamped) {
                std::fprintf(stderr,
                             "trishot: --scale %d does not fit the %dx%d display; using %d\n",
                             options_.scale, usable.w, usable.h, size.scale);
            }
            start.width = size.width;
            start.height = size.height;
        }
        start.width = std::max(start.width, kMinWindowWidth);
        start.height = std::max(start.height, kMinWindowHeight);
        return start;
    }

    void AddControllerMappings() {
        const std::string& file = options_.controllerMappingsFile;
        std::error_code ec;
        if (file.empty() || !std::filesystem::exists(file, ec)) return;  // none of the player's own
        if (SDL_GameControllerAddMappingsFromFile(file.c_str()) < 0) {
            std::fprintf(stderr, "trishot: %s: cannot use these controller mappings: %s\n",
                         file.c_str(), SDL_GetError());
        }
    }

    KeyBindings Bindings() const {
        KeyBindings bindings;
        std::string ignored;  // the entry has checked and reported every name
        for (const auto& [action, keys] : options_.keyBindings)
            bindings.Bind(action, keys, ignored);
        return bindings;
    }

    // No iteration runs while paused: show the last frame dimmed and wait for
    // the pause key, the focus, or a request to quit (Escape included).
    void WhilePaused() {
        audio_.Pause(true);
        redraw_ = true;
        while (!window_.Closed() && window_.Paused()) {
            if (redraw_ && presenter_) presenter_->Present(true);
            redraw_ = false;
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, kPausedWaitMs) != 0) Handle(event);
            Pump();
            if (input_.EscapeHeld()) window_.RequestClose();
        }
        audio_.Pause(false);
    }

    void Shutdown() {
        preloader_.Stop();
        fontLookups_.Wait();
        debug_.reset();
        fonts_.reset();
        images_.reset();
        audio_.Close();
        input_.Close();
        pacer_.reset();
        modes_.reset();
        presenter_.reset();
        video_.reset();
        windowLoss_.Settle();
        clock_.reset();
        if (ttfInit_) TTF_Quit();
        ttfInit_ = false;
        if (imageInit_) IMG_Quit();
        imageInit_ = false;
        for (auto it = subsystems_.rbegin(); it != subsystems_.rend(); ++it) {
            SDL_QuitSubSystem(*it);
        }
        subsystems_.clear();
        lock_.Release();
        if (initialized_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        initialized_ = false;
        backgroundStarted_ = false;
        lateStartPending_ = false;
        outputPending_ = false;
        window_ = WindowState{};
        overlayDrawn_ = false;
    }

    void Handle(const SDL_Event& event) {
        window_.OnEvent(event);
        windowLoss_.OnEvent(event);
        input_.OnEvent(event);
        if (!modes_) return;
        if (modes_->OnEvent(event)) redraw_ = true;
        if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return;
        const SDL_Scancode code = event.key.keysym.scancode;
        const bool altEnter = (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
                              (event.key.keysym.mod & KMOD_ALT) != 0;
        const KeyBindings& bindings = input_.Bindings();
        if (altEnter || bindings.Matches(KeyAction::kFullscreen, code)) {
            modes_->ToggleFullscreen();
            redraw_ = true;
        } else if (bindings.Matches(KeyAction::kPause, code)) {
            window_.TogglePause();
        }
    }

    void Pump() {
        input_.NewPump();
        const bool onlySignalsCount =
            options_.headless && options_.scriptedPad && options_.scriptedEscape;
        if (!onlySignalsCount || ++scriptedPumps_ % kScriptedHeadlessPumpEvery == 0) {
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) Handle(event);
        }
        if (modes_) modes_->Update();
        if (windowLoss_.Lost()) window_.RequestClose();
        if (options_.quitRequested && options_.quitRequested()) window_.RequestClose();
    }

    void DrawOverlay() {
        if (overlayDrawn_ || !debug_) return;
        debug_->Draw();
        overlayDrawn_ = true;
    }

    std::string Resolve(const char* path) const {
        return path != nullptr ? ResolveMediaPath(path, options_.mediaDirs) : "";
    }

    void RecordFailure(const char* path) { lastLoadFailure_ = path != nullptr ? path : ""; }

    SdlKitOptions options_;
    WindowLossWatch windowLoss_;
    KitRandom random_;
    bool initialized_ = false;
    std::string lastError_;
    std::string lastLoadFailure_;
    std::string pendingDebug_;
    std::vector<Uint32> subsystems_;
    bool imageInit_ = false;
    bool ttfInit_ = false;
    InstanceLock lock_;
    std::unique_ptr<VideoTarget> video_;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<WindowModes> modes_;
    bool redraw_ = false;
    std::unique_ptr<WindowFlipPacer> pacer_;
    std::unique_ptr<KitClock> clock_;
    MediaPreloader preloader_;
    std::unique_ptr<ImageStore> images_;
    FontLookupAhead fontLookups_;
    bool backgroundStarted_ = false;
    bool lateStartPending_ = false;
    bool outputPending_ = false;
    std::unique_ptr<FontStore> fonts_;
    std::unique_ptr<DebugText> debug_;
    AudioSystem audio_;
    InputState input_;
    WindowState window_;
    DrawTint tint_;
    bool overlayDrawn_ = false;
    DrawGate gate_;
    unsigned scriptedPumps_ = 0;
    FastForward fastForward_;
};

}  // namespace

std::unique_ptr<SdlKit> CreateSdlKit(const SdlKitOptions& options) {
    return std::make_unique<SdlKitImpl>(options);
}
