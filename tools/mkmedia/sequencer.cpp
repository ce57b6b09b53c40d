/*
 * Turns the text patterns of a Song into samples. RenderLoop sizes a buffer of two loops with
 * LoopSamples, has AddPass play the song into each half and keeps the second. AddPass parses the
 * chords, melody and drum bars, then places each note or hit through the synth's Add functions,
 * which sum into samples that already exist. Positions are counted in sixteenth steps, sixteen to
 * a bar, and turned into seconds by the tempo. The noise seed runs on by reference through both
 * passes.
 */
#include "sequencer.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace mkmedia {

namespace {

// Semitones above C. Any other letter, lower case included, throws, so a mistyped song stops the
// run instead of playing a wrong note.
int Semitone(char letter) {
    switch (letter) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
    }
    throw std::runtime_error(std::string("bad note letter ") + letter);
}

// "C#4" -> MIDI note; accidentals after the letter.
int ParsePitch(const std::string& s, size_t& i) {
    // Leaves `i` on the first character after the accidentals, where the callers look for the "m"
    // or the octave digit.
    int n = Semitone(s.at(i++));
    while (i < s.size() && (s[i] == '#' || s[i] == 'b')) n += s[i++] == '#' ? 1 : -1;
    // Not folded into 0 to 11: Cb gives -1, which ParseMelody needs so that Cb4 becomes 60 - 1 =
    // 59, the B below C4.
    return n;
}

struct Chord {
    int root;  // pitch class
    bool minor;
    // MIDI note of a chord tone, where index 3 is the root an octave up. `index` is not checked
    // and must be 0 to 3. The root of Am in octave 2 is 12 * 3 + 9 = 45, or 110 Hz.
    int Tone(int index, int octave) const {
        static constexpr int kMajor[4] = {0, 4, 7, 12}, kMinor[4] = {0, 3, 7, 12};
        return 12 * (octave + 1) + root + (minor ? kMinor : kMajor)[index];
    }
};

std::vector<Chord> ParseChords(const std::string& text) {
    std::vector<Chord> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        size_t i = 0;
        int root = ParsePitch(word, i);
        // Adding 12 first keeps the remainder from going negative: Cb gives -1, which becomes 11.
        out.push_back({(root + 12) % 12, i < word.size() && word[i] == 'm'});
    }
    return out;
}

struct Event {
    int step;
    int steps;
    int note;  // -1 rest
};

// Each word starts where the one before ended, and rests advance the step too. "G#4:4 r:4 E5:8"
// gives note 68 at step 0, a rest at step 4 and note 76 at step 8.
std::vector<Event> ParseMelody(const std::string& text) {
    std::vector<Event> out;
    std::istringstream in(text);
    std::string word;
    int step = 0;
    while (in >> word) {
        size_t colon = word.find(':');
        // With no colon, npos + 1 wraps to 0 and stoi gets the whole word; for one like "A4" it
        // throws.
        int steps = std::stoi(word.substr(colon + 1));
        int note = -1;
        if (word[0] != 'r') {
            size_t i = 0;
            int pc = ParsePitch(word, i);
            int octave = word.at(i) - '0';
            note = 12 * (octave + 1) + pc;
        }
        out.push_back({step, steps, note});
        step += steps;
    }
    return out;
}

// Length of the note that starts at `i`: its own step plus the holds after it.
int HeldSteps(const std::string& pattern, size_t i) {
    // In "R-----R-" the note at 0 lasts 6 steps and the one at 6 lasts 2. The count stops at the
    // pattern's end, so a hold cannot cross into the next bar.
    int n = 1;
    while (i + n < pattern.size() && pattern[i + n] == '-') ++n;
    return n;
}

// Mixes one pass of the song into `s`, starting `offset` seconds in.
void AddPass(Sound& s, const Song& song, double offset, std::uint32_t& seed) {
    const std::vector<Chord> chords = ParseChords(song.chords);
    const double step = 60.0 / song.bpm / 4.0;
    const int bars = static_cast<int>(chords.size());
    std::vector<std::string> drumBars;
    {
        std::istringstream in(song.drums);
        std::string bar;
        while (in >> bar) drumBars.push_back(bar);
    }
    for (int b = 0; b < bars; ++b) {
        const Chord& chord = chords[b];
        const double barStart = offset + b * 16 * step;
        for (size_t i = 0; i < song.bass.size(); ++i) {
            char c = song.bass[i];
            int note = c == 'R'   ? chord.Tone(0, 2)
                       : c == 'F' ? chord.Tone(2, 2)
                       : c == 'O' ? chord.Tone(3, 2)
                                  : -1;
            // Rests and holds both land here; a hold was already counted in the length of the note
            // before it. Real bass notes are 36 or higher, so -1 cannot be mistaken for one.
            if (note < 0) continue;
            AddNote(s, barStart + i * step, HeldSteps(song.bass, i) * step * 0.85, note,
                    song.bassVoice);
        }
        for (size_t i = 0; i < song.arpeggio.size(); ++i) {
            char c = song.arpeggio[i];
            if (c < '0' || c > '3') continue;
            AddNote(s, barStart + i * step, HeldSteps(song.arpeggio, i) * step * 0.8,
                    chord.Tone(c - '0', 4), song.arpVoice);
        }
        if (song.pad)
            for (int k = 0; k < 3; ++k)
                AddNote(s, barStart, 16 * step * 0.95, chord.Tone(k, 3), *song.pad);
        if (!drumBars.empty()) {
            // `b` starts from 0 in each pass, so the loop opens on the first drum bar even if the
            // bars do not divide evenly.
            const std::string& d = drumBars[b % drumBars.size()];
            for (size_t i = 0; i < d.size(); ++i) {
                double t = barStart + i * step;
                switch (d[i]) {
                    case 'k':
                        AddKick(s, t, song.drumGain);
                        break;
                    case 's':
                        // A new seed per hit keeps the noise from repeating. Adding or removing a
                        // snare or hat shifts the seeds of the hits after it.
                        AddSnare(s, t, song.drumGain * 0.6f, seed++);
                        break;
                    case 'h':
                        AddHat(s, t, song.drumGain * 0.35f, seed++);
                        break;
                    case 'o':
                        AddHat(s, t, song.drumGain * 0.35f, seed++, true);
                        break;
                    case 'x':
                        AddKick(s, t, song.drumGain);
                        AddHat(s, t, song.drumGain * 0.35f, seed++);
                        break;
                    default:
                        break;
                }
            }
        }
    }
    for (const Event& e : ParseMelody(song.melody))
        if (e.note >= 0)
            AddNote(s, offset + e.step * step, e.steps * step * 0.9, e.note, song.lead);
}

}  // namespace

long LoopSamples(const Song& song, int rate) {
    const double step = 60.0 / song.bpm / 4.0;
    const auto bars = static_cast<double>(ParseChords(song.chords).size());
    // Rounded once for the whole song, so no error builds up from step to step: 24 bars at 150 bpm
    // and 22050 Hz give 846720 samples.
    return std::lround(bars * 16 * step * rate);
}

Sound RenderLoop(const Song& song, int rate) {
    // Two passes back to back; the second, with the first's notes and echoes
    // still ringing into its start, is what the loop sounds like from its
    // second time round on. Keeping only it makes the end flow into the start.
    const long length = LoopSamples(song, rate);
    Sound twice;
    twice.rate = rate;
    twice.samples.assign(static_cast<size_t>(2 * length), 0.0f);
    std::uint32_t seed = 1;
    AddPass(twice, song, 0.0, seed);
    // The offset comes from the rounded length, so step 0 of this pass lands exactly on sample
    // `length`, where the kept half begins.
    AddPass(twice, song, static_cast<double>(length) / rate, seed);
    Sound s;
    s.rate = rate;
    // Notes ringing past the buffer's end were dropped by the mixer; the same tails from the first
    // pass are already at the start of this half.
    s.samples.assign(twice.samples.begin() + length, twice.samples.end());
    return s;
}

}  // namespace mkmedia
