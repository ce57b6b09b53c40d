// A drawn frame's way onto the screen, in the order a window's timing needs:
// the pacer hears the flip asked, the output is composed ahead, the
// start-up's work fills the wait, the pacer waits for the display, the swap.
// Headless takes the same path without a pacer. It lives beside the facade
// because it joins the timing, the video and the start-up.
//
// A change to when the kit waits (before the swap, or elsewhere) is made
// here, between the steps of Present.
#pragma once

#include "kit/sdl/kit_parts.h"
#include "kit/sdl/kit_startup.h"
#include "kit/sdl/timing/fast_forward.h"

class FlipPath {
  public:
    // Both must outlive the path.
    FlipPath(KitParts& parts, KitStartup& startup, bool fastForward);

    // Presents this iteration's frame, unless fast-forward skips it.
    // `openingAskedMs` (>= 0) is when the flip that opened the window was
    // asked: the pacer counts from then; -1 for every other flip.
    void Present(double openingAskedMs);
    // Before the iteration reads input: the late-input wait, for a flip that
    // will be shown (not paused, not skipped by the fast-forward).
    void BeforeInput(bool paused);

  private:
    KitParts& parts_;
    KitStartup& startup_;
    FastForward fastForward_;
};
