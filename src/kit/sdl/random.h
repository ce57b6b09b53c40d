// GetRandom's source: one Mersenne Twister and a fixed way of reducing its
// 32-bit outputs to a range, so a seed gives the same numbers everywhere.
#pragma once

#include <cstdint>
#include <random>

class KitRandom {
  public:
    explicit KitRandom(std::uint32_t seed) : engine_(seed) {}

    // Uniform 0..max inclusive; 0 (drawing nothing) when max <= 0.
    int Next(int max);

  private:
    std::mt19937 engine_;
};

// A seed from the wall clock, for runs without a fixed one.
std::uint32_t ClockSeed();
