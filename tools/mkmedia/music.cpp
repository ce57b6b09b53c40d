// The five looping tunes. Each is rendered as a seamless loop (its end flows
// into its start, nothing faded) and levelled below full scale.
#include "sequencer.h"
#include "sounds.h"

namespace mkmedia {

namespace {

// Notes are timed in seconds, so another rate would keep the tempo, but the voices' cutoff is
// applied once per sample, so it would change their tone.
constexpr int kRate = 22050;
constexpr float kMusicPeak = 0.70f;  // about -3 dBFS, room for the MP3 coder's overshoot

// One factor scales the whole loop, so the join between its end and start stays as rendered. It
// also makes a song's gains count only relative to one another: doubling all of them gives the
// same result.
Sound Finish(Sound s) {
    s.Normalise(kMusicPeak);
    return s;
}

// AddNote brings the vibrato in over the first 0.25 s, so quick notes stay almost straight and
// longer ones reach the full 0.12 semitone.
Instrument Lead(float duty, float gain) {
    Instrument i;
    i.wave = Wave::Square;
    i.duty = duty;
    i.attack = 0.01f, i.decay = 0.12f, i.sustain = 0.55f, i.release = 0.1f;
    i.gain = gain;
    i.vibratoHz = 5.5f, i.vibratoDepth = 0.12f;
    i.cutoff = 0.35f;
    return i;
}

// The short release limits how far quick notes overlap. In the boss tune a step is about 0.089 s
// and a one-step note is held for 0.076 s, so its tail runs about 0.027 s into the next.
Instrument Bass(Wave w, float gain) {
    Instrument i;
    i.wave = w;
    i.attack = 0.004f, i.decay = 0.08f, i.sustain = 0.7f, i.release = 0.04f;
    i.gain = gain;
    i.cutoff = 0.25f;
    return i;
}

// The level falls to 15% within 0.183 s, so a note held longer rings on only faintly.
Instrument Pluck(float gain) {
    Instrument i;
    i.wave = Wave::Triangle;
    i.attack = 0.003f, i.decay = 0.18f, i.sustain = 0.15f, i.release = 0.06f;
    i.gain = gain;
    return i;
}

// The slow attack and release blend one chord into the next: at 96 bpm a bar lasts 2.5 s and its
// pad sounds for 2.375 + 0.3 s, fading while the next swells.
Instrument Pad(float gain) {
    Instrument i;
    i.wave = Wave::Saw;
    i.attack = 0.35f, i.decay = 0.4f, i.sustain = 0.7f, i.release = 0.3f;
    i.gain = gain;
    i.cutoff = 0.06f;
    i.detune = 0.1f;
    return i;
}

}  // namespace

// Sixteen bars of 2.5 s make 40 s. The melody is placed by adding up its own lengths, not by bar,
// so it has to total 16 x 16 = 256 sixteenths to end with the chords.
Sound MakeTitleMusic() {
    Song song;
    song.bpm = 96;
    song.chords = "Am F C G Am F G E F G Em Am Dm G C E";
    song.melody =
        "A4:4 C5:4 E5:6 D5:2  C5:4 A4:4 F4:8  G4:4 C5:4 E5:4 G5:4  D5:8 B4:4 G4:4 "
        "A4:4 C5:4 E5:4 A5:4  G5:4 F5:4 E5:4 C5:4  D5:6 E5:2 D5:4 B4:4  G#4:4 B4:4 E5:8 "
        "A5:6 G5:2 F5:4 E5:4  D5:6 E5:2 F5:4 G5:4  E5:4 G5:4 B5:4 G5:4  A5:12 r:4 "
        "F5:4 E5:4 D5:4 F5:4  B4:4 D5:4 G5:8  E5:4 D5:4 C5:4 E5:4  B4:8 G#4:4 r:4";
    song.bass = "R-----R-O-----F-";
    song.arpeggio = "0.1.2.3.2.1.2.3.";
    song.drums = "k.......s.......  k.......s.....h.";
    song.lead = Lead(0.25f, 0.2f);
    song.bassVoice = Bass(Wave::Triangle, 0.35f);
    song.arpVoice = Pluck(0.1f);
    song.pad = Pad(0.06f);
    song.drumGain = 0.35f;
    return Finish(RenderLoop(song, kRate));
}

Sound MakeStageMusic() {
    Song song;
    song.bpm = 150;
    // The trailing space keeps the joined parts apart. Without it "B" and "Am" would read as one
    // word, "BAm", taken as a single B major bar, and the song would come out a bar short.
    const std::string a = "Em Em C D Em Em C B ";
    song.chords = a + "Am Am Em Em C D B B " + a;
    // Eight bars, or 128 sixteenths, to match the chords in `a`; a change to either must keep the
    // two equal in length.
    const std::string melodyA =
        "E5:3 E5:1 G5:4 B5:4 A5:2 G5:2  F#5:4 G5:2 F#5:2 E5:8  E5:3 E5:1 G5:4 C6:4 B5:2 A5:2  B5:4 "
        "A5:2 G5:2 F#5:8 "
        "E5:3 E5:1 G5:4 B5:4 A5:2 G5:2  F#5:4 G5:2 A5:2 B5:8  C6:4 B5:4 A5:4 G5:4  F#5:8 D#5:4 "
        "B4:4 ";
    song.melody =
        melodyA +
        "A4:4 C5:4 E5:4 A5:4  G5:4 E5:4 C5:8  B4:4 E5:4 G5:4 B5:4  A5:4 G5:4 E5:8 "
        "C5:2 E5:2 G5:4 C6:4 G5:4  D5:2 F#5:2 A5:4 D6:4 A5:4  B5:8 A5:4 F#5:4  D#5:8 F#5:4 B4:4 " +
        melodyA;
    song.bass = "R.R.O.R.R.R.F.O.";
    song.arpeggio = "0123012301230123";
    song.drums = "x.h.s.h.x.x.s.h.  x.h.s.h.x.h.s.so";
    song.lead = Lead(0.5f, 0.17f);
    song.bassVoice = Bass(Wave::Square, 0.18f);
    song.arpVoice = Pluck(0.07f);
    song.drumGain = 0.45f;
    return Finish(RenderLoop(song, kRate));
}

// Twenty-eight bars, grouped 8 + 12 + 8, of 16 steps of 60 / 168 / 4 s come to 40 s.
Sound MakeBossMusic() {
    Song song;
    song.bpm = 168;
    const std::string a = "Dm Dm Bb C Dm Dm Bb A ";
    song.chords = a + "Gm Gm Dm Dm Bb C A A " + "Dm Bb Gm A " + a;
    const std::string melodyA =
        "D5:2 D5:2 F5:2 A5:4 G5:2 F5:2 E5:2  F5:4 E5:2 D5:2 A4:8  D5:2 D5:2 F5:2 Bb5:4 A5:2 G5:2 "
        "F5:2  "
        "G5:4 F5:2 E5:2 C5:8  D5:2 D5:2 F5:2 A5:4 G5:2 F5:2 E5:2  F5:4 G5:2 A5:2 D6:8  "
        "C6:4 Bb5:4 A5:4 G5:4  A5:4 E5:4 C#5:4 A4:4 ";
    song.melody = melodyA +
                  "G5:6 F5:2 D5:8  Bb5:6 A5:2 G5:8  A5:6 G5:2 F5:4 D5:4  E5:4 F5:4 A5:8 "
                  "Bb5:4 A5:4 G5:4 F5:4  E5:4 G5:4 C6:8  C#6:8 A5:4 E5:4  A5:4 G5:4 E5:4 C#5:4 "
                  "A5:16  F5:8 D5:8  G5:8 Bb5:8  A5:4 C#6:4 E6:8 " +
                  melodyA;
    song.bass = "RRORRRORRRORRFOR";
    song.arpeggio = "0.2.3.2.0.2.3.2.";
    song.drums = "k.h.s.h.k.k.s.h.  k.h.s.hkk.h.s.ss";
    Instrument lead = Lead(0.5f, 0.16f);
    lead.wave = Wave::Saw;
    lead.cutoff = 0.3f;
    song.lead = lead;
    song.bassVoice = Bass(Wave::Saw, 0.2f);
    song.arpVoice = Pluck(0.06f);
    song.pad = Pad(0.04f);
    song.drumGain = 0.5f;
    return Finish(RenderLoop(song, kRate));
}

Sound MakeGameClearMusic() {
    Song song;
    song.bpm = 120;
    song.chords = "C F G C Am F G C F G Em Am F G C C";
    song.melody =
        "C5:2 E5:2 G5:4 C6:8  A5:4 C6:4 A5:4 F5:4  G5:4 B5:4 D6:4 B5:4  C6:12 r:4 "
        "E5:4 A5:4 C6:4 A5:4  F5:4 A5:4 C6:4 F6:4  D6:4 C6:4 B5:4 D6:4  C6:8 G5:8 "
        "A5:6 G5:2 F5:4 A5:4  B5:6 A5:2 G5:4 B5:4  G5:4 E5:4 B5:4 G5:4  C6:6 B5:2 A5:8 "
        "A5:4 C6:4 F6:4 E6:4  D6:4 B5:4 G5:4 D6:4  E6:4 D6:4 C6:4 G5:4  C6:8 r:8";
    song.bass = "R...R...O...R.F.";
    song.arpeggio = "0.1.2.1.0.1.2.3.";
    song.drums = "k...s...k.k.s...  k...s...k.k.s.hh";
    song.lead = Lead(0.25f, 0.2f);
    song.bassVoice = Bass(Wave::Triangle, 0.35f);
    song.arpVoice = Pluck(0.09f);
    song.pad = Pad(0.05f);
    song.drumGain = 0.4f;
    return Finish(RenderLoop(song, kRate));
}

// Ten bars at 76 bpm last about 31.6 s. With no drum pattern set, AddPass skips the percussion.
Sound MakeGameOverMusic() {
    Song song;
    song.bpm = 76;
    song.chords = "Am Dm Am E F Dm E Am Dm Am";
    song.melody =
        "E5:8 C5:4 A4:4  F5:8 E5:4 D5:4  C5:8 B4:4 A4:4  G#4:12 r:4  A4:4 C5:4 F5:8 "
        "E5:4 D5:4 F5:8  E5:8 D5:4 B4:4  C5:12 r:4  D5:8 F5:4 A4:4  A4:12 r:4";
    song.bass = "R-------F-------";
    song.arpeggio = "0...1...2...1...";
    Instrument lead = Pluck(0.28f);
    lead.decay = 0.6f, lead.sustain = 0.3f, lead.release = 0.4f;
    lead.vibratoHz = 4.5f, lead.vibratoDepth = 0.08f;
    song.lead = lead;
    song.bassVoice = Bass(Wave::Triangle, 0.3f);
    song.arpVoice = Pluck(0.08f);
    song.pad = Pad(0.07f);
    return Finish(RenderLoop(song, kRate));
}

}  // namespace mkmedia
