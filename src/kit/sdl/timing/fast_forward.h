// Watching a replay in a window: while Tab is held, only every fourth flip is
// presented and paced, so the game runs at four times its speed.
#pragma once

class FastForward {
  public:
    explicit FastForward(bool enabled) : enabled_(enabled) {}

    // Asked once per flip, after the events were pumped: true when this flip
    // should neither wait for the display nor be shown.
    bool SkipPresent();

  private:
    bool enabled_;
    unsigned flips_ = 0;
};

inline constexpr unsigned kFastForwardFactor = 4;
