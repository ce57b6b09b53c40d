// Holds window-mode flips to the display rate where vsync does not block
// (Xvfb, offscreen, drivers that ignore it), so the game never spins and the
// start-up calibration never measures near-zero intervals.
#pragma once

#include <cstdint>

class FlipPacer {
  public:
    // refreshHz <= 0 (SDL often reports 0) means 60.
    explicit FlipPacer(int refreshHz);

    // Around each present: measures how long the present itself blocked and,
    // when presents do not block, sleeps until the next deadline.
    void BeforePresent();
    void AfterPresent();

    // Whether presents currently look vsync-blocked.
    bool VsyncBlocks() const;

  private:
    double NowMs() const;

    double intervalMs_;
    double presentStartMs_ = 0;
    double averageBlockMs_ = 0;  // running average of time spent inside present
    double nextDeadlineMs_ = -1;
};
