/*
 * Measures a Sound's level and reshapes it in place, without changing its length or rate.
 */
#include "sound.h"

#include <algorithm>
#include <cmath>

namespace mkmedia {

float Sound::Peak() const {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

void Sound::Normalise(float peak) {
    float now = Peak();
    // An empty or silent sound has peak 0, and dividing by it would give no usable factor.
    if (now <= 0) return;
    float k = peak / now;
    for (float& s : samples) s *= k;
}

void Sound::FadeEnds(double inSeconds, double outSeconds) {
    size_t n = samples.size();
    size_t in = std::min(n, static_cast<size_t>(inSeconds * rate));
    size_t out = std::min(n, static_cast<size_t>(outSeconds * rate));
    // The gain starts at exactly 0; a fade of no samples skips the loop, and with it the division.
    for (size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i)
        samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace mkmedia
