// A small sequencer: a song is a chord per bar, a written melody and
// patterns that bass, arpeggio, pad and drums play over the chords.
#pragma once

#include <optional>
#include <string>

#include "sound.h"
#include "synth.h"

namespace mkmedia {

struct Song {
    double bpm = 120.0;
    // One chord per bar, e.g. "Am F C G"; roots A to G with # or b, "m" for minor.
    std::string chords;
    // Notes with their length in sixteenths: "E5:2 G#4:4 r:4" (r is a rest).
    std::string melody;
    // Sixteen steps per bar. Bass: R root, F fifth, O octave; arpeggio: 0-3
    // chord tones; both: - holds, . rests.
    std::string bass;
    std::string arpeggio;
    // Drum bars of sixteen steps, used in turn: k kick, s snare, h hat,
    // o open hat, x kick and hat, . rest.
    std::string drums;
    Instrument lead, bassVoice, arpVoice;
    std::optional<Instrument> pad;
    float drumGain = 0.5f;
};

// The song's length in samples at `rate`: its bars times four beats.
long LoopSamples(const Song& song, int rate);
// Renders the song as a loop of the same length: what rings past the end comes
// back in at the start, so played end to start it has no seam.
Sound RenderLoop(const Song& song, int rate);

}  // namespace mkmedia
