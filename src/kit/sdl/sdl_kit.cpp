// The SDL kit's facade: each of the kit's operations forwarded to the part
// that does it, in a line or two. The mode (window or headless) only chooses
// which parts start (kit_startup.h); the events go through the pump
// (input/event_pump.h) and the frames through the flip path (flip_path.h).
#include "kit/sdl_kit.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/sdl/input/fault_pause.h"
#include "kit/sdl/joints/event_pump.h"
#include "kit/sdl/joints/flip_path.h"
#include "kit/sdl/joints/menu_host.h"
#include "kit/sdl/joints/viewer_port.h"
#include "kit/sdl/kit_parts.h"
#include "kit/sdl/kit_startup.h"
#include "kit/sdl/pictures/media_path.h"
#include "kit/sdl/random.h"
#include "kit/sdl/video/draw_gate.h"
#include "kit/sys/host_loop.h"
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include "kit/sdl/window/file_error_box.h"
// Defined just where file_error_box.h is included, so ShowOwnBox and its call are compiled
// together or not at all.
#define TRISHOT_KIT_DRAWS_FILE_ERROR_BOX 1
#endif

namespace {

// In a browser the page shows stderr: an alert would stop the tab and its tests.
#ifdef __EMSCRIPTEN__
constexpr bool kMessageBoxes = false;
#else
constexpr bool kMessageBoxes = true;
#endif

// Clamping comes before the narrowing cast: 300 gives 255 and -5 gives 0, where the cast alone
// would wrap 300 round to 44.
Uint8 Clamp255(int value) {
    return static_cast<Uint8>(std::clamp(value, 0, 255));
}

// The kit's answer: 0 done, -1 failed.
int Status(bool done) {
    return done ? 0 : -1;
}

// Adapts the kit's C-like calls to the objects in parts_, which startup_ brings up. Many parts are
// pointers that are null until then, so calls test them and answer -1 or a neutral value. A frame
// starts in ClearScreen, where gate_ learns of it, and ends in FlipScreen; in between, gate_ says
// whether drawing calls really draw or merely check their arguments.
class SdlKitImpl : public SdlKit {
  public:
    // The helpers get options_, the kit's own copy, and not the argument, so what they refer to
    // lasts as long as the kit. Headless runs give the gate its frameWanted callback and leave
    // faults_ without one; windowed runs do the reverse.
    explicit SdlKitImpl(const SdlKitOptions& options)
        : options_(options),
          random_(options.seed ? *options.seed : ClockSeed()),
          gate_(options.headless.on ? options.headless.frameWanted : nullptr),
          faults_(options.headless.on ? nullptr : options.stagePlaying),
          startup_(options_, parts_),
          menu_(options_, parts_),
          pump_(options_, {parts_.window, parts_.windowLoss, parts_.input, parts_.audio,
                           parts_.modes, parts_.presenter, parts_.pacer, faults_, &menu_}),
          flip_(parts_, startup_, options.window.tabFastForward && !options.headless.on),
          // The viewer's keys pressed in the pause menu are the menu's alone.
          viewer_(
              parts_, !options.headless.on, [this] { return menu_.IsOpen(); },
              [this] { return menu_.PlayerTouch(); }) {}

    int ChangeWindowMode(int) override { return 0; }

    int InitializeKit() override { return Status(startup_.Start()); }

    int FinalizeKit() override {
        startup_.Stop();
        return 0;
    }

    int ProcessMessage() override {
        if (!startup_.Started() || !startup_.OpenOutputIfPending()) return -1;
        // The flip path is told the paused state as it stood before this round of events is
        // processed.
        flip_.BeforeInput(parts_.window.Paused());
        return Status(pump_.Process());
    }

    int SetDrawTarget(int target) override { return target == kDrawTargetBack ? 0 : -1; }

    int ClearScreen() override {
        if (!startup_.OpenOutputIfPending()) return -1;
        // BeginFrame has to come before Drawing() is asked, so that the answer is about the new
        // frame. A frame that is not drawn skips the clear and still reports success.
        gate_.BeginFrame();
        if (gate_.Drawing()) parts_.video->Clear();
        return 0;
    }

    int FlipScreen() override {
        // A window's first flip opens it: the speed calibration counts from the
        // ask, read only then (every other flip asks at once, and headless never).
        const double openingAskedMs = startup_.OutputPending() ? WindowFlipPacer::NowMs() : -1;
        if (!startup_.OpenOutputIfPending()) return -1;
        if (gate_.Drawing()) {
            DrawOverlay();
            flip_.Present(openingAskedMs);
            if (parts_.pacer && parts_.pacer->TakeGap()) faults_.ClockGap();
        }
        // The clock hears of undrawn flips too, so leaving out a picture does not change the
        // number of flips it counts.
        parts_.clock->OnFlip();
        // Lets the next frame draw its debug text again; DrawOverlay does nothing while this is
        // set.
        parts_.overlayDrawn = false;
        if (!parts_.pacer) GiveTheHostATurnNowAndThen();
        return 0;
    }

    int GetTimeMs() override { return parts_.clock ? parts_.clock->NowMs() : 0; }
    int GetRandom(int max) override { return random_.Next(max); }
    // Escape is the one key answered here; other codes read as not pressed.
    int IsKeyPressed(int code) override {
        return code == kKeyEscape && parts_.input.EscapeHeld() ? 1 : 0;
    }
    int GetPadInput(int) override { return parts_.input.PadBits(); }

    int LoadImageFile(const char* path) override {
        // The result is not needed: if the output could not be opened, the test of parts_.images
        // below decides. The same holds in the other calls that ignore it.
        startup_.OpenOutputIfPending();
        const std::string file = Resolve(path);
        const int handle = parts_.images && !file.empty() ? parts_.images->Load(file) : -1;
        // The game's own path is recorded, not the resolved one, which is empty when no file was
        // found.
        if (handle < 0) RecordFailure(path);
        return handle;
    }

    int LoadImageStrip(const char* path, int count, int columns, int rows, int cellW, int cellH,
                       int* handles) override {
        startup_.OpenOutputIfPending();
        const std::string file = Resolve(path);
        if (parts_.images && !file.empty() &&
            parts_.images->LoadStrip(file, count, columns, rows, cellW, cellH, handles)) {
            return 0;
        }
        RecordFailure(path);
        return -1;
    }

    int CutImage(int x, int y, int w, int h, int image) override {
        startup_.OpenOutputIfPending();
        return parts_.images ? parts_.images->Cut(x, y, w, h, image) : -1;
    }

    int DrawImage(int x, int y, int image, int transparent) override {
        startup_.OpenOutputIfPending();
        // An undrawn frame still reports a bad handle as -1, so the game does not take a skipped
        // draw for a successful one.
        if (!gate_.Drawing()) return Status(parts_.images && parts_.images->Valid(image));
        return Status(parts_.images && parts_.images->Draw(x, y, image, transparent != 0, tint_));
    }

    int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent,
                         int mirror) override {
        startup_.OpenOutputIfPending();
        if (!gate_.Drawing()) return Status(parts_.images && parts_.images->Valid(image));
        return Status(parts_.images &&
                      parts_.images->DrawRotated(x, y, scale, angle, image, transparent != 0,
                                                 mirror != 0, tint_));
    }

    int SetDrawBrightness(int r, int g, int b) override {
        // Stays in force until the next call, and is passed along with pictures and text alike.
        tint_ = DrawTint{Clamp255(r), Clamp255(g), Clamp255(b)};
        return 0;
    }

    KitColor MakeColor(int r, int g, int b) override {
        // Each part is widened to KitColor before it is shifted. MakeColor(255, 128, 0) gives
        // 0xFF0000 | 0x8000 | 0 = 0xFF8000.
        return (KitColor{Clamp255(r)} << 16) | (KitColor{Clamp255(g)} << 8) | Clamp255(b);
    }

    int CreateFontToHandle(const char* name, int size, int thickness, int type, int, int edge,
                           int italic, int, int) override {
        if (!startup_.OpenOutputIfPending() || !parts_.fonts) return -1;
        FontRequest request;
        request.name = name;
        request.size = size;
        request.thickness = thickness;
        // Odd positive types are outlined: 1 and 3 are, 2 is not. The sign test is needed because
        // -1 also has its lowest bit set.
        request.outlined = type > 0 && (type & 1) != 0;
        request.edge = edge;
        request.italic = italic > 0;
        return parts_.fonts->Create(request);
    }

    int GetTextWidthWithFont(const char* text, int bytes, int font, int) override {
        startup_.OpenOutputIfPending();
        return parts_.fonts ? parts_.fonts->Width(text, bytes, font) : -1;
    }

    int DrawTextWithFont(int x, int y, const char* text, KitColor colour, int font,
                         KitColor edgeColour, int) override {
        startup_.OpenOutputIfPending();
        FontStore* fonts = parts_.fonts.get();
        // Checks font and text without drawing, so a null text fails in undrawn frames as well.
        if (!gate_.Drawing()) return Status(fonts && fonts->Valid(font) && text != nullptr);
        return Status(fonts && fonts->Draw(x, y, text, colour, font, edgeColour, tint_));
    }

    int PrintDebugText(const char* text) override {
        if (parts_.debug) {
            parts_.debug->Append(text);
        } else if (text != nullptr) {
            // Text printed before the debug part exists is gathered here in order; a null text
            // adds nothing.
            parts_.pendingDebug += text;
        }
        return 0;
    }

    int LoadSoundFile(const char* path, int copies) override {
        startup_.OpenOutputIfPending();
        const std::string file = Resolve(path);
        // parts_.audio is not a pointer that could be tested for null, so Started() guards the
        // load instead.
        const int handle =
            startup_.Started() && !file.empty() ? parts_.audio.Load(file, copies) : -1;
        if (handle < 0) RecordFailure(path);
        return handle;
    }

    int PlaySoundHandle(int sound, int type, int) override {
        startup_.OpenOutputIfPending();
        return Status(parts_.audio.Play(sound, type == kPlayLoop));
    }

    int StopSoundHandle(int sound) override {
        startup_.OpenOutputIfPending();
        parts_.audio.Stop(sound);
        return 0;
    }

    // Tries the kit's own box where it is built in, then SDL's, and last a line on stderr, which
    // is also the way taken when there is no window. The answer is 0 whichever of them showed the
    // message.
    int ShowMessageBox(const char* caption, const char* text) override {
        SDL_Window* window = kMessageBoxes && parts_.video ? parts_.video->Window() : nullptr;
#ifdef TRISHOT_KIT_DRAWS_FILE_ERROR_BOX
        if (window != nullptr && ShowOwnBox(window, caption, text)) return 0;
#endif
        if (window != nullptr &&
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, window) == 0) {
            return 0;
        }
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return 0;
    }

    const char* LastLoadFailure() override {
        // The pointer goes into lastLoadFailure_, so it holds until the next failed load or the
        // end of the kit. A later successful load does not clear the text.
        return lastLoadFailure_.c_str();
    }

    bool SaveScreenshot(const std::string& path) override {
        if (!startup_.OpenOutputIfPending()) {
            parts_.lastError = "the kit is not running";
            return false;
        }
        if (!gate_.Drawing()) {
            parts_.lastError = "this iteration's frame was not drawn (frameWanted said no)";
            return false;
        }
        // Puts the debug text into the saved picture. Because overlayDrawn is then set, the flip
        // that follows does not draw it a second time.
        DrawOverlay();
        return parts_.video->SavePng(path, parts_.lastError);
    }

    bool SaveOutputPng(const std::string& path) override {
        // Without a presenter the plain screenshot is the output. When the output cannot be
        // opened, SaveScreenshot fails at the same test and sets the error text.
        if (!startup_.OpenOutputIfPending() || !parts_.presenter) return SaveScreenshot(path);
        DrawOverlay();
        // A clear that was put off has to be carried out before the output is saved, or the
        // picture would lack it.
        parts_.video->FlushClear();
        return parts_.presenter->SaveOutputPng(path, parts_.lastError);
    }

    std::string LastError() const override {
        return parts_.lastError;
    }
    std::string RendererName() const override {
        return parts_.video ? parts_.video->RendererName() : "";
    }
    ViewerPort& Viewer() override {
        return viewer_;
    }

  private:
    // Draws the debug text at most once per frame, whether a screenshot or the flip asks first.
    void DrawOverlay() {
        if (parts_.overlayDrawn || !parts_.debug) return;
        parts_.debug->Draw();
        parts_.overlayDrawn = true;
    }

    // A null path gives "", which the load calls treat as a file that was not found.
    std::string Resolve(const char* path) const {
        return path != nullptr ? ResolveMediaPath(path, options_.mediaDirs) : "";
    }

#ifdef TRISHOT_KIT_DRAWS_FILE_ERROR_BOX
    // The kit's own box; false (and a note on stderr) when SDL's must do.
    bool ShowOwnBox(SDL_Window* gameWindow, const char* caption, const char* text) {
        // The third text is the full path of the last failed load, whatever caption and text say,
        // so RecordFailure must have run before for it to name the right file.
        const FileErrorBoxText words = {caption, text,
                                        MediaPathOnHost(lastLoadFailure_, options_.mediaDirs)};
        // A test saves the box's picture (TRISHOT_TEST_BOX_PICTURE=FILE).
        const char* picture = std::getenv("TRISHOT_TEST_BOX_PICTURE");
        std::string why;
        // The game's window is hidden while the box is up. It is shown again just when the box
        // fails, since SDL's message box then needs it as its parent; after a box that worked it
        // stays hidden.
        SDL_HideWindow(gameWindow);
        if (ShowFileErrorBox(words, picture != nullptr ? picture : "", why)) return true;
        SDL_ShowWindow(gameWindow);
        std::fprintf(stderr, "trishot: %s; showing SDL's message box instead\n", why.c_str());
        return false;
    }
#endif

    void RecordFailure(const char* path) {
        lastLoadFailure_ = path != nullptr ? path : "";
    }

    // The order of these members matters. They are built from top to bottom, so options_ and
    // parts_ exist before the helpers that are given them, and menu_ and faults_ before pump_.
    // They are destroyed in reverse, so the helpers go while parts_ is still there.
    SdlKitOptions options_;
    KitParts parts_;
    KitRandom random_;
    DrawGate gate_;
    DrawTint tint_;
    std::string lastLoadFailure_;
    FaultPause faults_;
    KitStartup startup_;  // stops the parts before they go
    MenuHost menu_;
    EventPump pump_;
    FlipPath flip_;
    SdlViewerPort viewer_;
};

}  // namespace

// The new kit still has to be started with InitializeKit; until then ProcessMessage answers -1.
std::unique_ptr<SdlKit> CreateSdlKit(const SdlKitOptions& options) {
    return std::make_unique<SdlKitImpl>(options);
}
