/*
 * Synthesises notes, drums and sweeps and adds them to a Sound. Each Add function turns its start
 * time into a sample index with At, shapes an oscillator or seeded noise with an envelope, and
 * passes the result to Mix sample by sample. The caller must size the buffer first, because
 * nothing here extends it. Sums are not clamped, so overlapping voices can pass 1 and the level
 * has to be set afterwards. Noise depends only on the arguments and the sample rate, so the same
 * calls give the same sound.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rng.h"

namespace mkmedia {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Band-limiting is skipped: the rates and pitches are low enough, and the
// one-pole filters take the edge off.
float Oscillator(Wave w, double phase, float duty, Rng& noise) {
    // Phase counts in cycles, and only its fraction matters, so callers can let it grow without
    // wrapping it.
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTau * p));
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Square:
            return p < duty ? 1.0f : -1.0f;
        case Wave::Saw:
            return static_cast<float>(2.0 * p - 1.0);
        case Wave::Noise:
            return noise.Signed();
    }
    return 0.0f;
}

// Samples before the start or past the end are dropped, which lets a note's tail run over the
// buffer's edge.
void Mix(Sound& s, long index, float v) {
    if (index >= 0 && index < static_cast<long>(s.samples.size()))
        s.samples[static_cast<size_t>(index)] += v;
}

long At(const Sound& s, double seconds) {
    return std::lround(seconds * s.rate);
}

}  // namespace

// Note 69 is 440 Hz and twelve notes make an octave, so 57 gives 220 Hz.
double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void AddNote(Sound& s, double start, double length, double midiNote, const Instrument& inst,
             float velocity) {
    const double rate = s.rate;
    const long first = At(s, start);
    // The release comes after `length`, so a note sounds longer than the time it is held.
    const long count = std::lround((length + inst.release) * rate);
    Rng noise(static_cast<std::uint64_t>(first) * 7919u +
              static_cast<std::uint64_t>(midiNote * 100.0));
    double phase = 0.0, phase2 = 0.0;
    float low = 0.0f;
    const double baseHz = MidiToHz(midiNote);
    // A detune of 0.1 gives a ratio of about 1.0058; at 220 Hz the two oscillators beat about 1.3
    // times a second.
    const double detuneRatio = std::exp2(inst.detune / 12.0);
    double bend = 1.0;  // vibrato as a frequency ratio, refreshed every 32 samples
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        // With attack 0.01, decay 0.12 and sustain 0.55, t = 0.07 is halfway through the decay: 1
        // - 0.45 * 0.5 = 0.775. A zero attack or decay skips its branch, and so its division.
        float env;
        if (t < inst.attack)
            env = static_cast<float>(t / inst.attack);
        else if (t < inst.attack + inst.decay)
            env = 1.0f - (1.0f - inst.sustain) * static_cast<float>((t - inst.attack) / inst.decay);
        else
            env = inst.sustain;
        // The release scales the running envelope instead of replacing it, so a note let go in
        // mid-decay falls without a jump. With release 0 the loop ends before t passes `length`,
        // so nothing is divided by zero.
        if (t > length)
            env *= std::max(0.0f, 1.0f - static_cast<float>((t - length) / inst.release));
        // The depth grows to full over the first 0.25 s; dividing by 12 turns semitones into
        // octaves for exp2.
        if (inst.vibratoDepth != 0.0f && i % 32 == 0)
            bend = std::exp2(inst.vibratoDepth * std::sin(kTau * inst.vibratoHz * t) *
                             std::min(1.0, t * 4.0) / 12.0);
        const double hz = baseHz * bend;
        // Adding up the phase, rather than multiplying time by pitch, keeps the wave continuous
        // while the vibrato changes hz.
        phase += hz / rate;
        float v = Oscillator(inst.wave, phase, inst.duty, noise);
        if (inst.detune != 0.0f) {
            phase2 += hz * detuneRatio / rate;
            // Averaged, so a detuned voice peaks no higher than a plain one.
            v = 0.5f * (v + Oscillator(inst.wave, phase2, inst.duty, noise));
        }
        // Moves `low` by the fraction `cutoff` toward the input at each sample; 1 passes the wave
        // unchanged.
        low += inst.cutoff * (v - low);
        Mix(s, first + i, low * env * inst.gain * velocity);
    }
}

void AddKick(Sound& s, double start, float gain) {
    const long first = At(s, start);
    const long count = At(s, 0.3);
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / s.rate;
        // The pitch drops from 155 Hz toward 45 Hz and is near 50 Hz after 0.1 s.
        double hz = 45.0 + 110.0 * std::exp(-t * 30.0);
        phase += hz / s.rate;
        // The 40-sample ramp softens the onset, which would otherwise click.
        float env =
            static_cast<float>(std::exp(-t * 11.0)) * std::min(1.0f, static_cast<float>(i) / 40.0f);
        Mix(s, first + i, gain * env * static_cast<float>(std::sin(kTau * phase)));
    }
}

void AddSnare(Sound& s, double start, float gain, std::uint32_t seed) {
    const long first = At(s, start);
    const long count = At(s, 0.22);
    Rng rng(seed);
    float prev = 0.0f;
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / s.rate;
        float n = rng.Signed();
        // Slow changes are reduced to 0.4 of their size, while sample-to-sample flips grow to 1.6.
        float bright = n - prev * 0.6f;  // tilt toward the highs
        prev = n;
        phase += 185.0 / s.rate;
        float body = static_cast<float>(std::sin(kTau * phase) * std::exp(-t * 30.0));
        float env =
            static_cast<float>(std::exp(-t * 18.0)) * std::min(1.0f, static_cast<float>(i) / 20.0f);
        Mix(s, first + i, gain * (0.7f * bright * env + 0.5f * body));
    }
}

void AddHat(Sound& s, double start, float gain, std::uint32_t seed, bool open) {
    const long first = At(s, start);
    const long count = At(s, open ? 0.2 : 0.05);
    Rng rng(seed);
    float prev = 0.0f;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / s.rate;
        float n = rng.Signed();
        // The plain difference cancels steady input entirely, leaving a thinner hiss than the
        // snare's.
        float high = n - prev;
        prev = n;
        float env = static_cast<float>(std::exp(-t * (open ? 14.0 : 70.0))) *
                    std::min(1.0f, static_cast<float>(i) / 10.0f);
        Mix(s, first + i, gain * 0.5f * high * env);
    }
}

void AddNoiseSweep(Sound& s, double start, double length, float cutoffFrom, float cutoffTo,
                   float decay, float gain, std::uint32_t seed) {
    const long first = At(s, start);
    const long count = At(s, length);
    Rng rng(seed);
    float low = 0.0f, low2 = 0.0f;
    for (long i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count);
        // Glides by equal ratios: from 0.4 to 0.1 the midpoint is 0.2, not 0.25. Both ends must be
        // above 0.
        float k = cutoffFrom * std::pow(cutoffTo / cutoffFrom, t);
        low += k * (rng.Signed() - low);
        // A second pass through the same filter cuts the highs more steeply than one alone.
        low2 += k * (low - low2);
        // Besides the decay, 30 samples of ramp at the start and 200 at the end keep the burst
        // from clicking where it is cut off.
        float env = std::exp(-static_cast<float>(i) / s.rate / decay) *
                    std::min(1.0f, static_cast<float>(i) / 30.0f) *
                    std::min(1.0f, static_cast<float>(count - i) / 200.0f);
        Mix(s, first + i, gain * low2 * env * 2.0f);
    }
}

void AddSweep(Sound& s, double start, double length, float hzFrom, float hzTo, Wave wave,
              float decay, float gain) {
    const long first = At(s, start);
    const long count = At(s, length);
    Rng noise(static_cast<std::uint64_t>(first));
    double phase = 0.0;
    float low = 0.0f;
    for (long i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count);
        // Equal ratios make the pitch fall evenly to the ear: 800 to 200 Hz passes 400 Hz halfway.
        // Both frequencies must be above 0.
        double hz = hzFrom * std::pow(hzTo / hzFrom, t);
        phase += hz / s.rate;
        low += 0.5f * (Oscillator(wave, phase, 0.5f, noise) - low);
        float env = std::exp(-static_cast<float>(i) / s.rate / decay) *
                    std::min(1.0f, static_cast<float>(i) / 30.0f) *
                    std::min(1.0f, static_cast<float>(count - i) / 200.0f);
        Mix(s, first + i, gain * low * env);
    }
}

}  // namespace mkmedia
