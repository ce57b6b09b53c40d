#include "kit/sdl/joints/flip_path.h"

#include "kit/sys/host_loop.h"

FlipPath::FlipPath(KitParts& parts, KitStartup& startup, bool fastForward)
    : parts_(parts), startup_(startup), fastForward_(fastForward) {}

void FlipPath::Present(double openingAskedMs) {
    // Watching a replay at 4x: the skipped flips are not presented.
    if (fastForward_.SkipPresent()) return;
    WindowFlipPacer* pacer = parts_.pacer.get();
    Presenter* presenter = parts_.presenter.get();
    if (pacer && openingAskedMs >= 0) {
        const int leftOut = pacer->StartAfterOpening(openingAskedMs);
        if (parts_.clock) parts_.clock->LeaveOut(leftOut);
    }
    if (pacer) pacer->FlipAsked();
    // Drawn before the wait, so that at the deadline only the swap is left;
    // the start-up's work ahead fills the wait.
    if (presenter) {
        parts_.video->FlushClear();
        presenter->Prepare(false);
    }
    startup_.WorkAhead();
    if (pacer) pacer->BeforePresent();
    if (pacer && pacer->PresentSkipped()) {
        // A calibration flip left unpresented: nothing to show yet.
    } else if (presenter) {
        presenter->Show();
    } else {
        parts_.video->Present();
    }
    // A browser shows the present at its next frame, and only once it has the
    // tab back: that wait is the window's vsync there.
    if (pacer) WaitForTheHostsNextFrame();
    if (pacer) pacer->AfterPresent();
}

void FlipPath::BeforeInput(bool paused) {
    if (parts_.pacer) parts_.pacer->BeforeInput(!paused && !fastForward_.Running());
}
