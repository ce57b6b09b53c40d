// A streamed sound behaves as the same sound decoded whole: it plays, ends,
// loops, stops and restarts alike, copy by copy, and sounds alike (on the
// dummy driver, which mixes in real time; the output is read after the mix).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kit/sdl/audio/audio.h"
#include "kit_test_support.h"

namespace {

constexpr int kSoundMs = 300;

// The level of the mixed output since the last Reset.
class OutputMeter {
  public:
    explicit OutputMeter(AudioSystem& audio) : audio_(audio) {
        audio_.Mixer().SetOutputObserver(
            [this](const Uint8* stream, int bytes) { Measure(this, stream, bytes); });
    }
    ~OutputMeter() { audio_.Mixer().SetOutputObserver(nullptr); }
    void Reset() { peak_ = 0; }
    int Peak() const { return peak_; }

  private:
    static void Measure(void* self, const Uint8* stream, int bytes) {
        auto* meter = static_cast<OutputMeter*>(self);
        const auto* samples = reinterpret_cast<const Sint16*>(stream);
        int peak = meter->peak_;
        for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
        meter->peak_ = peak;
    }
    AudioSystem& audio_;
    std::atomic<int> peak_{0};
};

void Wait(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

struct Fixture {
    const char* name;
    void (*write)(const std::string&, int);
};

class StreamedSound : public ::testing::TestWithParam<Fixture> {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(audio.Open(true, error)) << error;
        GetParam().write(media.File(GetParam().name), kSoundMs);
        audio.SetStreamFromSeconds(1e9);
        decoded = audio.Load(media.File(GetParam().name), 2);
        audio.SetStreamFromSeconds(0);
        streamed = audio.Load(media.File(GetParam().name), 2);
        ASSERT_GE(decoded, 0);
        ASSERT_GE(streamed, 0);
        ASSERT_FALSE(audio.Streamed(decoded));
        ASSERT_TRUE(audio.Streamed(streamed));
    }
    void TearDown() override { audio.Close(); }

    // The same steps on each way of playing, and what they showed.
    struct Seen {
        bool playingAtOnce, endedAlone, loopGoesOn, loopAudible, stopped, silentAfterStop,
            restarted;
        bool operator==(const Seen&) const = default;
    };
    Seen Run(int sound) {
        Seen seen{};
        OutputMeter meter(audio);
        seen.playingAtOnce = audio.Play(sound, false) && audio.Playing(sound);
        Wait(kSoundMs + 400);
        seen.endedAlone = !audio.Playing(sound);
        audio.Play(sound, true);
        Wait(2 * kSoundMs + 150);
        seen.loopGoesOn = audio.Playing(sound);
        meter.Reset();
        Wait(100);
        seen.loopAudible = meter.Peak() > 1000;
        audio.Stop(sound);
        seen.stopped = !audio.Playing(sound);
        Wait(100);
        meter.Reset();
        Wait(100);
        seen.silentAfterStop = meter.Peak() == 0;
        seen.restarted = audio.Play(sound, true) && audio.Playing(sound);
        audio.Stop(sound);
        return seen;
    }

    TempDir media;
    AudioSystem audio;
    int decoded = -1;
    int streamed = -1;
};

TEST_P(StreamedSound, PlaysLoopsStopsAndRestartsAsTheDecodedOne) {
    const Seen asDecoded = Run(decoded);
    const Seen asStreamed = Run(streamed);
    EXPECT_TRUE(asDecoded == (Seen{true, true, true, true, true, true, true}));
    EXPECT_TRUE(asStreamed == asDecoded);
}

TEST_P(StreamedSound, EachPlayTakesTheNextCopyAndStopEndsThemAll) {
    for (const int sound : {decoded, streamed}) {
        SCOPED_TRACE(audio.Streamed(sound) ? "streamed" : "decoded");
        EXPECT_TRUE(audio.Play(sound, true));
        EXPECT_TRUE(audio.Play(sound, true));
        EXPECT_TRUE(audio.Play(sound, true));  // the first copy again, from its start
        EXPECT_TRUE(audio.Playing(sound));
        audio.Stop(sound);
        EXPECT_FALSE(audio.Playing(sound));
    }
    EXPECT_FALSE(audio.Play(streamed + 1, false));
    EXPECT_FALSE(audio.Playing(-1));
}

TEST_P(StreamedSound, MusicVolumeSilencesTheStreamAndNotTheEffects) {
    OutputMeter meter(audio);
    audio.SetVolumes(0, 100);
    audio.Play(streamed, true);
    Wait(150);
    meter.Reset();
    Wait(100);
    EXPECT_EQ(meter.Peak(), 0);
    audio.Play(decoded, true);
    Wait(150);
    meter.Reset();
    Wait(100);
    EXPECT_GT(meter.Peak(), 1000);
}

const Fixture kFixtures[] = {{"loop.wav", &WriteWav}, {"loop.mp3", &WriteMp3}};

INSTANTIATE_TEST_SUITE_P(WavAndMp3, StreamedSound, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             return std::string(info.index == 0 ? "wav" : "mp3");
                         });

TEST(StreamedSoundLoad, BrokenOrMissingFilesFailAtLoadEvenWhenTheyWouldStream) {
    TempDir media;
    AudioSystem audio;
    std::string error;
    ASSERT_TRUE(audio.Open(true, error)) << error;
    audio.SetStreamFromSeconds(0);
    WriteMp3(media.File("whole.mp3"), 200);
    // Frame sync and then nothing an MP3 decoder can use.
    WriteBytes(media.File("sync-then-garbage.mp3"),
               std::string("\xFF\xFB") + std::string(600, 'x'));
    WriteBytes(media.File("id3-only.mp3"), std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10));
    WriteBytes(media.File("riff-garbage.wav"), "RIFF....WAVEnot really a sound");
    EXPECT_GE(audio.Load(media.File("whole.mp3"), 1), 0);
    for (const char* name :
         {"sync-then-garbage.mp3", "id3-only.mp3", "riff-garbage.wav", "missing.mp3"}) {
        EXPECT_EQ(audio.Load(media.File(name), 1), -1) << name;
    }
}

// Read ahead in the start-up's idle time (a window) or on a thread of its own (headless).
enum class Ahead { kInIdleTime, kOnAThread };

TEST(StreamedSoundLoad, ReadingAheadChangesNothingTheGameSees) {
    for (const Ahead ahead : {Ahead::kInIdleTime, Ahead::kOnAThread}) {
        SCOPED_TRACE(ahead == Ahead::kOnAThread ? "on a thread" : "in idle time");
        TempDir media;
        AudioSystem audio;
        std::string error;
        ASSERT_TRUE(audio.Open(true, error)) << error;
        audio.SetStreamFromSeconds(0.5);
        WriteMp3(media.File("long.mp3"), 800);
        WriteMp3(media.File("short.mp3"), 200);
        WriteBytes(media.File("broken.wav"), "RIFF....WAVEnot really a sound");
        std::vector<std::string> files;
        for (const char* name : {"long.mp3", "short.mp3", "broken.wav", "missing.wav"}) {
            files.push_back(media.File(name));
        }
        if (ahead == Ahead::kOnAThread) {
            audio.DecodeAheadInBackground(files);
        } else {
            for (const std::string& file : files) audio.DecodeAhead(file);
        }
        // Loaded in another order than read: some read, some being read, some not begun.
        const int whole = audio.Load(media.File("short.mp3"), 2);
        const int streamed = audio.Load(media.File("long.mp3"), 2);
        ASSERT_GE(streamed, 0);
        ASSERT_GE(whole, 0);
        EXPECT_TRUE(audio.Streamed(streamed));
        EXPECT_FALSE(audio.Streamed(whole));
        EXPECT_TRUE(audio.Play(whole, false));
        EXPECT_TRUE(audio.Playing(whole));
        // Failures still come at the game's load.
        EXPECT_EQ(audio.Load(media.File("broken.wav"), 1), -1);
        EXPECT_EQ(audio.Load(media.File("missing.wav"), 1), -1);
        // A second load of a file read ahead reads it again, as before.
        const int again = audio.Load(media.File("short.mp3"), 1);
        EXPECT_GE(again, 0);
        EXPECT_NE(again, whole);
        // Read ahead and never loaded: closing frees it (the sanitizer build checks).
        audio.DecodeAhead(media.File("long.mp3"));
        audio.Close();
    }
}

TEST(StreamedSoundLoad, ClosingWhileTheThreadStillReadsWaitsForItAndFreesEverything) {
    TempDir media;
    AudioSystem audio;
    std::string error;
    ASSERT_TRUE(audio.Open(true, error)) << error;
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i) {
        // Built in steps: GCC 12 warns falsely on the one-line form.
        std::string name = "s";
        name += std::to_string(i);
        name += ".wav";
        files.push_back(media.File(name));
        WriteWav(files.back(), 300);
    }
    audio.DecodeAheadInBackground(files);
    EXPECT_GE(audio.Load(files[5], 1), 0);
    audio.Close();
    // Open again: a new thread can read ahead, and loads still work.
    ASSERT_TRUE(audio.Open(true, error)) << error;
    audio.DecodeAheadInBackground(files);
    for (const std::string& file : files) EXPECT_GE(audio.Load(file, 1), 0) << file;
    audio.Close();
}

}  // namespace
