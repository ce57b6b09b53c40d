// What a running SDL kit is made of: one part from each room. The facade
// (sdl_kit.cpp) forwards the kit's operations to them; the start-up
// (kit_startup.h) makes them and takes them down again; the event pump and
// the flip path each use a few. The parts that only exist once the output is
// open (video and what draws through it) are null before and after.
#pragma once

#include <memory>
#include <string>

#include "kit/sdl/audio/audio.h"
#include "kit/sdl/input/input.h"
#include "kit/sdl/pictures/images.h"
#include "kit/sdl/pictures/media_preloader.h"
#include "kit/sdl/text/debug_text.h"
#include "kit/sdl/text/font_files.h"
#include "kit/sdl/text/fonts.h"
#include "kit/sdl/timing/clock.h"
#include "kit/sdl/timing/window_flip_pacer.h"
#include "kit/sdl/video/presenter.h"
#include "kit/sdl/video/video.h"
#include "kit/sdl/window/window_loss.h"
#include "kit/sdl/window/window_modes.h"
#include "kit/sdl/window/window_state.h"
#include "kit/sys/instance_lock.h"

struct KitParts {
    // Why the last failing operation failed.
    std::string lastError;
    // Debug text printed before the output opened; shown once it has.
    std::string pendingDebug;
    InstanceLock lock;

    std::unique_ptr<KitClock> clock;
    std::unique_ptr<VideoTarget> video;
    std::unique_ptr<Presenter> presenter;    // none headless at 1x
    std::unique_ptr<WindowModes> modes;      // window mode only
    std::unique_ptr<WindowFlipPacer> pacer;  // window mode only
    WindowLossWatch windowLoss;
    WindowState window;

    MediaPreloader preloader;
    FontLookupAhead fontLookups;
    std::unique_ptr<ImageStore> images;
    std::unique_ptr<FontStore> fonts;
    std::unique_ptr<DebugText> debug;
    // The debug text is drawn once per frame, by the first of a screenshot and the flip.
    bool overlayDrawn = false;
    AudioSystem audio;
    InputState input;
};
