#include "kit/sdl/random.h"

#include <chrono>

int KitRandom::Next(int max) {
    if (max <= 0) return 0;
    // Rejection keeps every outcome equally likely: only raw outputs below the
    // largest multiple of the range are used.
    const std::uint64_t range = static_cast<std::uint64_t>(max) + 1;
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % range);
    for (;;) {
        const std::uint64_t raw = engine_();
        if (raw < limit) return static_cast<int>(raw % range);
    }
}

std::uint32_t ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return static_cast<std::uint32_t>(ns ^ (ns >> 32));
}
