/*
 * Provides the two clocks behind KitClock: one reads SDL's ticks and ignores flips, the other
 * counts flips and ignores real time.
 */
#include "kit/sdl/timing/clock.h"

#include <SDL.h>

#include <algorithm>

namespace {

class RealClock : public KitClock {
  public:
    RealClock() : start_(SDL_GetTicks64()) {}
    int NowMs() const override { return static_cast<int>(SDL_GetTicks64() - start_); }
    void OnFlip() override {}
    // Never back past the clock's own start.
    void LeaveOut(int ms) override {
        // Started at tick 1000 and now at 1500, leaving out 200 makes the reading 300. Leaving out
        // 600 stops at 0, where the unsigned difference would otherwise wrap.
        start_ = std::min(start_ + static_cast<Uint64>(ms > 0 ? ms : 0), SDL_GetTicks64());
    }

  private:
    Uint64 start_;
};

class VirtualClock : public KitClock {
  public:
    explicit VirtualClock(int refreshHz) : hz_(refreshHz > 0 ? refreshHz : 60) {}
    int NowMs() const override {
        // Multiplying before dividing keeps rounding from adding up: at 60 Hz flips 1, 2, 3 read
        // 16, 33, 50.
        return static_cast<int>(static_cast<std::uint32_t>(flips_ * 1000 / hz_));
    }
    void OnFlip() override { ++flips_; }
    // Driven by flips alone: nothing to leave out.
    void LeaveOut(int) override {}

  private:
    std::uint64_t hz_;
    std::uint64_t flips_ = 0;
};

}  // namespace

std::unique_ptr<KitClock> CreateRealClock() {
    return std::make_unique<RealClock>();
}

std::unique_ptr<KitClock> CreateVirtualClock(int refreshHz) {
    return std::make_unique<VirtualClock>(refreshHz);
}
