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
#include <string>

#include "kit/sdl/audio.h"
#include "kit/sdl/clock.h"
#include "kit/sdl/debug_text.h"
#include "kit/sdl/fonts.h"
#include "kit/sdl/images.h"
#include "kit/sdl/input.h"
#include "kit/sdl/instance_lock.h"
#include "kit/sdl/random.h"
#include "kit/sdl/video.h"
#include "kit/sdl/window_flip_pacer.h"
#include "kit/sdl/window_state.h"

namespace {

constexpr char kWindowTitle[] = "Trishot";
// Waiting while paused: wake now and then to poll the quit request.
constexpr int kPausedWaitMs = 100;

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
        : options_(options), random_(options.seed ? *options.seed : ClockSeed()) {}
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
        if (!initialized_) return -1;
        Pump();
        if (options_.headless) return window_.Closed() ? -1 : 0;
        while (!window_.Closed() && window_.Paused()) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, kPausedWaitMs) != 0) Handle(event);
            Pump();
        }
        return window_.Closed() ? -1 : 0;
    }

    int SetDrawTarget(int target) override { return target == kDrawTargetBack ? 0 : -1; }

    int ClearScreen() override {
        if (!video_) return -1;
        video_->Clear();
        return 0;
    }

    int FlipScreen() override {
        if (!video_) return -1;
        DrawOverlay();
        if (pacer_) pacer_->BeforePresent();
        video_->Present();
        if (pacer_) pacer_->AfterPresent();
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
        const std::string file = Resolve(path);
        const int handle = images_ && !file.empty() ? images_->Load(file) : -1;
        if (handle < 0) RecordFailure(path);
        return handle;
    }

    int LoadImageStrip(const char* path, int count, int columns, int rows, int cellW, int cellH,
                       int* handles) override {
        const std::string file = Resolve(path);
        if (images_ && !file.empty() &&
            images_->LoadStrip(file, count, columns, rows, cellW, cellH, handles)) {
            return 0;
        }
        RecordFailure(path);
        return -1;
    }

    int CutImage(int x, int y, int w, int h, int image) override {
        return images_ ? images_->Cut(x, y, w, h, image) : -1;
    }

    int DrawImage(int x, int y, int image, int transparent) override {
        return images_ && images_->Draw(x, y, image, transparent != 0, tint_) ? 0 : -1;
    }

    int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent,
                         int mirror) override {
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
        if (!fonts_) return -1;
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
        return fonts_ ? fonts_->Width(text, bytes, font) : -1;
    }

    int DrawTextWithFont(int x, int y, const char* text, KitColor colour, int font,
                         KitColor edgeColour, int) override {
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
        const std::string file = Resolve(path);
        const int handle = initialized_ && !file.empty() ? audio_.Load(file, copies) : -1;
        if (handle < 0) RecordFailure(path);
        return handle;
    }

    int PlaySoundHandle(int sound, int type, int) override {
        return audio_.Play(sound, type == kPlayLoop) ? 0 : -1;
    }

    int StopSoundHandle(int sound) override {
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
        if (!video_) {
            lastError_ = "the kit is not running";
            return false;
        }
        DrawOverlay();
        return video_->SavePng(path, lastError_);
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
        if (options_.headless && !options_.headlessHiddenWindow) {
            return video_->OpenOffscreen(lastError_);
        }
        if (options_.headless) {
            return InitSubsystem(SDL_INIT_VIDEO, "video") &&
                   video_->OpenWindow(kWindowTitle, lastError_, true);
        }
        if (!InitSubsystem(SDL_INIT_VIDEO, "video")) return false;
        if (IsDisplaylessDriver(SDL_GetCurrentVideoDriver())) {
            lastError_ = NoDisplayMessage();
            return false;
        }
        if (!lock_.Acquire(lastError_)) return false;
        if (!video_->OpenWindow(kWindowTitle, lastError_)) return false;
        pacer_ = std::make_unique<WindowFlipPacer>(*video_);
        // A controller is welcome but not needed.
        if (InitSubsystem(SDL_INIT_GAMECONTROLLER, "game controllers")) input_.OpenControllers();
        lastError_.clear();
        return true;
    }

    bool Start() {
        lastError_.clear();
        if (!InitSubsystem(SDL_INIT_EVENTS, "events")) return false;
        if (!StartVideo()) return false;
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
        if (!audio_.Open(options_.headless, lastError_)) return false;

        images_ = std::make_unique<ImageStore>(video_->Renderer(), video_->OpaqueTextureFormat(),
                                               video_->Clearing());
        fonts_ = std::make_unique<FontStore>(video_->Renderer(), video_->Clearing());
        debug_ = std::make_unique<DebugText>(video_->Renderer(), video_->Clearing());
        debug_->Append(pendingDebug_.c_str());
        pendingDebug_.clear();
        clock_ = options_.headless ? CreateVirtualClock(options_.refreshHz) : CreateRealClock();
        input_.SetScript(options_.scriptedPad, options_.scriptedEscape);
        return true;
    }

    void Shutdown() {
        debug_.reset();
        fonts_.reset();
        images_.reset();
        audio_.Close();
        input_.Close();
        pacer_.reset();
        video_.reset();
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
        window_ = WindowState{};
        overlayDrawn_ = false;
    }

    void Handle(const SDL_Event& event) {
        window_.OnEvent(event);
        input_.OnEvent(event);
    }

    void Pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) Handle(event);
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
    std::unique_ptr<WindowFlipPacer> pacer_;
    std::unique_ptr<KitClock> clock_;
    std::unique_ptr<ImageStore> images_;
    std::unique_ptr<FontStore> fonts_;
    std::unique_ptr<DebugText> debug_;
    AudioSystem audio_;
    InputState input_;
    WindowState window_;
    DrawTint tint_;
    bool overlayDrawn_ = false;
};

}  // namespace

std::unique_ptr<SdlKit> CreateSdlKit(const SdlKitOptions& options) {
    return std::make_unique<SdlKitImpl>(options);
}
