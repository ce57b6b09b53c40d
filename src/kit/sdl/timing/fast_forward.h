// Watching a replay in a window: while Tab is held, only every fourth flip is
// presented and paced, so the game runs at four times its speed.
#pragma once

class FastForward {
  public:
    explicit FastForward(bool enabled) : enabled_(enabled) {}

    // Asked once per flip, after the events were pumped: true when this flip
    // should neither wait for the display nor be shown.
    bool SkipPresent();
    // Whether Tab was held at the last flip: the flips go by at four times
    // the speed, and input is read at once (no late-input wait).
    bool Running() const { return flips_ != 0; }

  private:
    bool enabled_;
    unsigned flips_ = 0;
};

inline constexpr unsigned kFastForwardFactor = 4;
