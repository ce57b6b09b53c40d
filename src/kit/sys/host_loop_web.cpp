#include <emscripten.h>

#include <cmath>

#include "kit/sys/host_loop.h"

namespace {

// The tab's next animation frame: the browser's vsync.
EM_ASYNC_JS(void, AwaitAnimationFrame, (),
            { await new Promise(function(resolve) { requestAnimationFrame(resolve); }); });

// A turn for the tab this often, at most, in a run that never waits.
constexpr double kTurnEveryMs = 100;

}  // namespace

void SleepLettingTheHostRun(double ms) {
    emscripten_sleep(static_cast<unsigned>(std::ceil(ms)));
}

void WaitForTheHostsNextFrame() {
    AwaitAnimationFrame();
}

void GiveTheHostATurnNowAndThen() {
    static double lastTurnMs = emscripten_get_now();
    static unsigned flips = 0;
    // The clock is read only every so many flips: headless flips take microseconds.
    if (++flips % 64 != 0) return;
    const double now = emscripten_get_now();
    if (now - lastTurnMs < kTurnEveryMs) return;
    emscripten_sleep(0);
    lastTurnMs = emscripten_get_now();
}

void KeepWrittenFiles() {
    EM_ASM({
        if (Module.trishotPersist) Module.trishotPersist();
    });
}

int LeaveMain(int status) {
    emscripten_force_exit(status);
    return status;  // not reached
}
