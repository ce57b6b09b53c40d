// Sound synthesis: oscillators, envelopes, filters and percussion, mixed into a Sound.
#pragma once

#include <cstdint>

#include "sound.h"

namespace mkmedia {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One voice's colour. Times are seconds; cutoff is the one-pole low-pass
// coefficient (1 = open, smaller = darker).
struct Instrument {
    Wave wave = Wave::Square;
    float duty = 0.5f;
    float attack = 0.005f, decay = 0.1f, sustain = 0.6f, release = 0.08f;
    float gain = 0.2f;
    float vibratoHz = 0.0f, vibratoDepth = 0.0f;  // depth in semitones
    float cutoff = 1.0f;
    float detune = 0.0f;  // a second oscillator this many semitones apart (0 = none)
};

double MidiToHz(double note);

// Mixes one note into the sound: it starts at `start` seconds, is held for
// `length` seconds and then released.
void AddNote(Sound& s, double start, double length, double midiNote, const Instrument& inst,
             float velocity = 1.0f);

// Percussion, mixed in at `start` seconds.
void AddKick(Sound& s, double start, float gain);
void AddSnare(Sound& s, double start, float gain, std::uint32_t seed);
void AddHat(Sound& s, double start, float gain, std::uint32_t seed, bool open = false);

// A noise burst through a low-pass filter whose coefficient glides from
// `cutoffFrom` to `cutoffTo`, decaying with time constant `decay`.
void AddNoiseSweep(Sound& s, double start, double length, float cutoffFrom, float cutoffTo,
                   float decay, float gain, std::uint32_t seed);
// A tone whose pitch glides exponentially from `hzFrom` to `hzTo`.
void AddSweep(Sound& s, double start, double length, float hzFrom, float hzTo, Wave wave,
              float decay, float gain);

}  // namespace mkmedia
