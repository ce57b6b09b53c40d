// The SDL2 implementation of the kit, in its two modes: a real window, or
// headless (offscreen software target, virtual clock, no sound device).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "kit/menu/menu_values.h"
#include "kit/sdl/timing/late_input_wait.h"
#include "kit/touch/touch_settings.h"
#include "kit/viewer_port.h"

// How the 640x480 canvas fills the window: whole multiples with sharp pixels
// and black bars, or the largest aspect-correct size, smoothed.
enum class KitScaleMode { kInteger, kFit };

// The window as the player left it; handed back whenever a toggle or a resize
// changes it, so the entry can remember it.
struct KitWindowSettings {
    bool fullscreen = false;
    int width = 640;  // the windowed size, in screen points
    int height = 480;
    KitScaleMode scaleMode = KitScaleMode::kInteger;
};

// An action the player can bind keys to, with its default keys (SDL key names)
// and controller buttons (SDL button names).
struct KitKeyAction {
    std::string name;
    std::vector<std::string> defaultKeys;
    std::vector<std::string> defaultButtons;
};

// What a kit is started with, by concern: what both modes read, then the window's, the player's,
// headless runs' and the kit's own tests' options.
struct SdlKitOptions {
    // Fixed random seed; the clock seeds it otherwise.
    std::optional<std::uint32_t> seed;
    // Folders searched for "media\\..." paths, in order; empty: beside the
    // executable, then ../share/trishot/media next to it, then ./media.
    std::vector<std::string> mediaDirs;
    // When set, these replace the keyboard and controller (input scripts).
    std::function<int()> scriptedPad;      // GetPadInput bits
    std::function<bool()> scriptedEscape;  // IsKeyPressed(1)
    // Polled by ProcessMessage: true ends the run as if the window were closed.
    std::function<bool()> quitRequested;
    // Window mode: whether a stage is playing now. The controller that was
    // played with going away, or the machine sleeping, pauses the game then.
    // Unset (headless, scripts, lockstep, replays): never paused for those.
    std::function<bool()> stagePlaying;
    // Whether the scene shown uses C (the prologue, stage 3's way back to the title): the
    // touch controls show its button only then. Unset: never.
    std::function<bool()> sceneUsesC;

    // Window mode only (headless ignores all of these).
    struct Window {
        KitWindowSettings settings;
        // 1..8: the window is this many times 640x480, clamped to the largest whole
        // multiple that fits the display's usable area (one line on stderr when
        // clamped); 0: settings.width x settings.height.
        int scale = 0;
        // Called after a fullscreen toggle or a finished resize, with the window's
        // settings before and after.
        std::function<void(const KitWindowSettings& before, const KitWindowSettings& after)>
            changed;
        // The window opens at the game's first flip, after InitializeKit has
        // returned: when it cannot (no display, no renderer), the kit stops and
        // this hears why, as InitializeKit's failure would have said. Unset, the
        // kit just answers every call with a failure from then on.
        std::function<void(const std::string& why)> startFailed;
        // Holding Tab presents only every fourth flip (watching a replay at 4x).
        bool tabFastForward = false;
        // How late input is read before a present (the late-input wait): kFrameDelayAuto
        // adapts to the frame's measured work, kFrameDelayOff reads it right after
        // the last present, a number is that many milliseconds after it.
        int frameDelayMs = kFrameDelayAuto;
    } window;

    // The player's own settings: keys, controllers, volumes.
    struct Player {
        // Action name -> SDL key names; actions not named keep their default keys.
        std::vector<std::pair<std::string, std::vector<std::string>>> keyBindings;
        // Action name -> SDL controller button names, the same way.
        std::vector<std::pair<std::string, std::vector<std::string>>> buttonBindings;
        // A community controller mapping file added to SDL's own; ignored when absent
        // (a window's controllers only).
        std::string controllerMappingsFile;
        // 0..100, through the mixer's volumes.
        int musicVolume = 100;
        int effectsVolume = 100;
        // The touch controls: when they show, their size and opacity.
        TouchSettings touch;
        // A replay watched in the theatre: the touch controls stay off (a tap is the
        // theatre's) until the viewer port hands the game to the player.
        bool watching = false;
        // Called after each change made in the pause menu (a window's only),
        // with the menu's values before and after; the kit has applied it.
        std::function<void(const MenuValues& before, const MenuValues& after)> changed;
        // The Practice page's scenes and note, filled in as the menu opens
        // (unset: "no replay yet"); and the scene chosen there.
        std::function<void(MenuValues& values)> practiceView;
        std::function<void(int scene)> practiceChosen;
        // Asked after `changed`: why the change could not be kept ("" when it was,
        // or when the player was told already); the menu's note says so.
        std::function<std::string()> saveFailure;
    } player;

    // No window: an offscreen software target, a virtual clock, no sound device.
    struct Headless {
        bool on = false;
        // The virtual display rate; after n flips GetTimeMs reads n * 1000 / refreshHz.
        int refreshHz = 60;
        // Asked at each ClearScreen whether this iteration's frame will be
        // looked at (a screenshot); when false nothing is drawn until the next
        // ClearScreen, though every call is answered as if it were. Unset: every
        // frame is drawn (and always with a window).
        std::function<bool()> frameWanted;
    } headless;

    // The kit's own tests, headless only.
    struct Tests {
        // Draw through the window's presenter onto an output this many times the
        // canvas (1: straight onto the 640x480 target).
        int outputScale = 1;
        // Draw into a hidden window of the current video driver (offscreen), on
        // the renderer a real window would get, instead of the offscreen surface;
        // the kit's tests read every renderer back this way.
        bool hiddenWindow = false;
    } tests;
};

class SdlKit : public KitBackend {
  public:
    // Writes what has been drawn since the last flip to a PNG; false on failure
    // (the reason in LastError()). Call before FlipScreen.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // What the window shows: the canvas placed on the whole output with its
    // bars; the same as SaveScreenshot when nothing is scaled.
    virtual bool SaveOutputPng(const std::string& path) = 0;
    // Why the last failing operation (InitializeKit above all) failed.
    virtual std::string LastError() const = 0;
    // SDL's name of the renderer drawing the frames ("software", "opengl"...);
    // empty before the kit starts.
    virtual std::string RendererName() const = 0;
    // What the window offers the person watching it (viewer_port.h); nothing headless.
    virtual ViewerPort& Viewer() = 0;
};

std::unique_ptr<SdlKit> CreateSdlKit(const SdlKitOptions& options);

// The actions keys can be bound to, in the order a settings file lists them.
std::vector<KitKeyAction> KitKeyActions();
// Whether SDL knows a key by this name (any case).
bool IsKitKeyName(const std::string& name);
// Whether SDL knows a controller button by this name ("a", "start", "dpup"...).
bool IsKitButtonName(const std::string& name);

// Where a game path ("media\\name.png") lives on disk: the first existing file
// among the media folders; "" when none has it.
std::string ResolveMediaPath(const std::string& gamePath,
                             const std::vector<std::string>& mediaDirs);
