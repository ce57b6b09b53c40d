#include "kit/sdl/timing/window_flip_pacer.h"

#include <SDL.h>

#include "kit/sys/host_loop.h"
#include "kit/sys/sleep_clock.h"

namespace {

PacerClock SdlPacerClock() {
    return PacerClock{
        [] { return WindowFlipPacer::NowMs(); },
        // SDL_Delay only has whole milliseconds; the pacer finishes its waits
        // with sleeps far shorter than that.
        [](double ms) { SleepLettingTheHostRun(ms); },
        AwakeOrAsleepMs() >= 0 ? std::function<double()>(&AwakeOrAsleepMs) : nullptr,
    };
}

}  // namespace

double WindowFlipPacer::NowMs() {
    static const double msPerCount = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) * msPerCount;
}

WindowFlipPacer::WindowFlipPacer(const VideoTarget& video, int frameDelayMs)
    : video_(video), pacer_(SdlPacerClock(), video.ReportedRefreshHz(), frameDelayMs) {}

void WindowFlipPacer::BeforePresent() {
    // Cheap: SDL keeps the display modes; the window may have moved.
    pacer_.SetRefreshHz(video_.ReportedRefreshHz());
    pacer_.BeforePresent();
}
