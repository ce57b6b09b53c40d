// Random numbers from a generator of its own, seeded as the run was: a game
// started again from its beginning (back to a mark, a takeover) draws the
// very numbers a fresh playback of its replay will, whatever an earlier run
// drew from the real kit.
#pragma once

#include <cstdint>

#include "kit/journal/forwarding_kit.h"
#include "kit/sdl/random.h"

class SeededRandomKit : public ForwardingKit {
  public:
    SeededRandomKit(KitBackend& inner, std::uint32_t seed) : ForwardingKit(inner), random_(seed) {}
    int GetRandom(int max) override { return random_.Next(max); }

  private:
    KitRandom random_;
};
