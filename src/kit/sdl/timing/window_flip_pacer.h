// The flip pacer on SDL's clock and a sub-millisecond sleep, following the
// refresh rate of the display the window is on.
#pragma once

#include "kit/sdl/timing/flip_pacer.h"
#include "kit/sdl/video/video.h"

class WindowFlipPacer {
  public:
    // `video` must outlive the pacer. frameDelayMs: see LateInputWait.
    WindowFlipPacer(const VideoTarget& video, int frameDelayMs);

    void FlipAsked() { pacer_.FlipAsked(); }
    void FlipAskedAt(double nowMs) { pacer_.FlipAskedAt(nowMs); }
    int StartAfterOpening(double askedMs) { return pacer_.StartAfterOpening(askedMs); }
    // Now on the pacer's clock, with or without a pacer.
    static double NowMs();
    void BeforePresent();
    void AfterPresent() { pacer_.AfterPresent(); }
    void RestartSchedule() { pacer_.RestartSchedule(); }
    bool TakeGap() { return pacer_.TakeGap(); }
    bool PresentSkipped() const { return pacer_.PresentSkipped(); }
    void BeforeInput(bool shown) { pacer_.BeforeInput(shown); }
    void SetFrameDelayMs(int frameDelayMs) { pacer_.SetFrameDelayMs(frameDelayMs); }
    bool VsyncInEffect() const { return pacer_.VsyncInEffect(); }
    int StartUpFlipsLeft() const { return pacer_.StartUpFlipsLeft(); }
    double TimeLeftMs() const { return pacer_.TimeLeftMs(); }
    double PeriodMs() const { return pacer_.PeriodMs(); }

  private:
    const VideoTarget& video_;
    FlipPacer pacer_;
};
