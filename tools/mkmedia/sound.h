// A mono sound in memory: samples in [-1, 1] at one rate.
#pragma once

#include <vector>

namespace mkmedia {

struct Sound {
    int rate = 22050;
    std::vector<float> samples;

    double Seconds() const { return static_cast<double>(samples.size()) / rate; }
    float Peak() const;
    // Scales the whole sound so its peak is `peak` (linear, below 1).
    void Normalise(float peak);
    // Linear fades at both ends, so the sound starts and ends at silence.
    void FadeEnds(double inSeconds, double outSeconds);
};

}  // namespace mkmedia
