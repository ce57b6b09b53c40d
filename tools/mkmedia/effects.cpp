// The short sound effects.
#include <cstddef>

#include "sounds.h"
#include "synth.h"

namespace mkmedia {

namespace {

constexpr int kRate = 44100;         // the mixer's own rate: played without resampling overshoot
constexpr float kEffectPeak = 0.8f;  // about -1.9 dBFS

Sound Silence(double seconds) {
    Sound s;
    s.rate = kRate;
    s.samples.assign(static_cast<size_t>(seconds * kRate), 0.0f);
    return s;
}

Sound Finish(Sound s) {
    s.Normalise(kEffectPeak);
    s.FadeEnds(0.002, 0.02);
    return s;
}

}  // namespace

Sound MakeExplosionSound() {
    // A deep boom: a falling thump under a rumble that darkens as it dies.
    Sound s = Silence(1.3);
    AddSweep(s, 0.0, 0.6, 110.0f, 32.0f, Wave::Sine, 0.22f, 0.9f);
    AddNoiseSweep(s, 0.0, 1.3, 0.6f, 0.02f, 0.35f, 1.0f, 351);
    AddNoiseSweep(s, 0.05, 0.4, 0.9f, 0.2f, 0.08f, 0.4f, 352);
    return Finish(s);
}

Sound MakeSmallExplosionSound() {
    // A short dry pop.
    Sound s = Silence(0.4);
    AddSweep(s, 0.0, 0.2, 180.0f, 50.0f, Wave::Sine, 0.06f, 0.8f);
    AddNoiseSweep(s, 0.0, 0.4, 0.8f, 0.08f, 0.09f, 1.0f, 181);
    return Finish(s);
}

Sound MakeBossShotSound() {
    // A low square "pew" dropping in pitch.
    Sound s = Silence(0.28);
    AddSweep(s, 0.0, 0.28, 880.0f, 160.0f, Wave::Square, 0.1f, 0.6f);
    AddNoiseSweep(s, 0.0, 0.05, 0.9f, 0.5f, 0.02f, 0.3f, 61);
    return Finish(s);
}

Sound MakeHitSound() {
    // A harsh metallic clang with a crunch.
    Sound s = Silence(0.35);
    Instrument bell;
    bell.wave = Wave::Square;
    bell.duty = 0.3f;
    bell.attack = 0.001f, bell.decay = 0.25f, bell.sustain = 0.0f, bell.release = 0.05f;
    bell.gain = 0.5f;
    bell.detune = 6.3f;  // an off interval for the metal
    AddNote(s, 0.0, 0.25, 76.0, bell);
    AddNoiseSweep(s, 0.0, 0.12, 1.0f, 0.3f, 0.04f, 0.9f, 71);
    AddSweep(s, 0.0, 0.15, 300.0f, 90.0f, Wave::Triangle, 0.05f, 0.6f);
    return Finish(s);
}

Sound MakePowerUpSound() {
    // A bright rising arpeggio.
    Sound s = Silence(0.75);
    Instrument chime;
    chime.wave = Wave::Square;
    chime.duty = 0.25f;
    chime.attack = 0.002f, chime.decay = 0.08f, chime.sustain = 0.5f, chime.release = 0.08f;
    chime.gain = 0.35f;
    chime.vibratoHz = 8.0f, chime.vibratoDepth = 0.15f;
    const double notes[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i) AddNote(s, i * 0.07, i == 5 ? 0.25 : 0.07, notes[i], chime);
    return Finish(s);
}

Sound MakeBossVolleySound() {
    // Three quick zaps, each falling from high to mid.
    Sound s = Silence(0.5);
    for (int i = 0; i < 3; ++i) {
        AddSweep(s, i * 0.11, 0.18, 2200.0f - i * 200.0f, 300.0f, Wave::Saw, 0.07f, 0.5f);
        AddSweep(s, i * 0.11, 0.18, 1100.0f - i * 100.0f, 150.0f, Wave::Square, 0.07f, 0.25f);
    }
    return Finish(s);
}

}  // namespace mkmedia
