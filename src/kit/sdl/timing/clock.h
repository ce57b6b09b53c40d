// GetTimeMs's source: real milliseconds, or a virtual clock driven by flips.
#pragma once

#include <cstdint>
#include <memory>

class KitClock {
  public:
    virtual ~KitClock() = default;
    virtual int NowMs() const = 0;
    // Called once per FlipScreen.
    virtual void OnFlip() = 0;
    // From now on reads `ms` less: time the game must not see (a window's
    // opening too slow for the speed calibration to absorb).
    virtual void LeaveOut(int ms) = 0;
};

// Milliseconds since creation (SDL's tick counter), truncated to int.
std::unique_ptr<KitClock> CreateRealClock();

// After n flips reads n * 1000 / refreshHz, rounded down, exactly.
std::unique_ptr<KitClock> CreateVirtualClock(int refreshHz);
