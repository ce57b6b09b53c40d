// The mixer's voices, listened to through its output observer (the dummy
// driver mixes in real time; every check reads what was mixed, not when).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kit/sdl/audio/audio.h"
#include "kit_test_support.h"

namespace {

constexpr int kLevel = 12000;

// A sound whose start (its first fifth) and the rest differ in sign: a sample
// tells where in it the mix was. At a rate that is not the device's the
// converter resamples and keeps samples of its own between mixes.
void WriteStartThenRest(const std::string& path, int rate = 16000, int samples = 16000 * 5) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(samples), -kLevel);
    for (std::size_t i = 0; i < pcm.size() / 5; ++i) pcm[i] = kLevel;
    WriteWavSamples(path, rate, pcm);
}

// The first and the latest sample that is not silence in the buffers mixed
// since Arm, how many buffers were mixed and how often a start was heard
// (silence or the rest, then the start).
class FirstSound {
  public:
    explicit FirstSound(VoiceMixer& mixer) : mixer_(mixer) {
        mixer_.SetOutputObserver([this](const Uint8* stream, int bytes) {
            const auto* samples = reinterpret_cast<const Sint16*>(stream);
            for (int i = 0; i < bytes / 2; ++i) {
                // Strong samples only: the resampler rings a little at each step.
                if (samples[i] > kLevel / 2 && loud_ <= 0) ++starts_;
                if (std::abs(samples[i]) > kLevel / 2) loud_ = samples[i];
                if (samples[i] == 0) continue;
                if (armed_ && first_ == 0) first_ = samples[i];
                latest_ = samples[i];
            }
            ++mixes_;
        });
    }
    ~FirstSound() { mixer_.SetOutputObserver(nullptr); }
    void Arm() {
        first_ = 0;
        armed_ = true;
    }
    int First() const { return first_; }
    int Latest() const { return latest_; }
    int Starts() const { return starts_; }
    int Mixes() const { return mixes_; }

  private:
    VoiceMixer& mixer_;
    std::atomic<bool> armed_{false};
    std::atomic<int> first_{0};
    std::atomic<int> latest_{0};
    std::atomic<int> starts_{0};
    std::atomic<int> loud_{0};
    std::atomic<int> mixes_{0};
};

void Wait(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Waits until `done` (a busy machine may mix late), at most ten seconds.
bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) Wait(10);
    return done();
}

// A restarted voice starts at its first sample: what its converter still held
// from the old position is dropped. Restarted while paused, so the first sound
// mixed after the restart is the restarted one.
TEST(VoiceMixer, ARestartedSoundStartsAtItsFirstSample) {
    for (const double streamFrom : {1e9, 0.0}) {
        SCOPED_TRACE(streamFrom == 0 ? "streamed" : "decoded");
        TempDir media;
        AudioSystem audio;
        std::string error;
        ASSERT_TRUE(audio.Open(true, error)) << error;
        WriteStartThenRest(media.File("sound.wav"));
        audio.SetStreamFromSeconds(streamFrom);
        const int sound = audio.Load(media.File("sound.wav"), 1);
        ASSERT_GE(sound, 0);
        FirstSound listen(audio.Mixer());
        ASSERT_TRUE(audio.Play(sound, false));
        ASSERT_TRUE(WaitUntil([&] { return listen.Latest() < 0; })) << "never past its start";
        Wait(100);
        audio.Pause(true);
        listen.Arm();
        ASSERT_TRUE(audio.Play(sound, false));
        audio.Pause(false);
        ASSERT_TRUE(WaitUntil([&] { return listen.First() != 0; }));
        EXPECT_GT(listen.First(), 0);
        audio.Close();
    }
}

// Paused, the output is silence and the voice holds where it was: resumed,
// it goes on with the rest of the sound, not its start.
TEST(VoiceMixer, APausedSoundIsSilentAndResumesWhereItWas) {
    TempDir media;
    AudioSystem audio;
    std::string error;
    ASSERT_TRUE(audio.Open(true, error)) << error;
    WriteStartThenRest(media.File("sound.wav"));
    const int sound = audio.Load(media.File("sound.wav"), 1);
    ASSERT_GE(sound, 0);
    FirstSound listen(audio.Mixer());
    ASSERT_TRUE(audio.Play(sound, false));
    ASSERT_TRUE(WaitUntil([&] { return listen.Latest() < 0; })) << "never past its start";
    audio.Pause(true);
    listen.Arm();
    Wait(150);
    EXPECT_EQ(listen.First(), 0);
    EXPECT_TRUE(audio.Playing(sound));
    audio.Pause(false);
    ASSERT_TRUE(WaitUntil([&] { return listen.First() != 0; }));
    EXPECT_LT(listen.First(), 0);
    audio.Close();
}

// Counted in sounds heard, not in time: a loop comes round again and again,
// and a sound that played to its end plays again when asked.
TEST(VoiceMixer, ALoopGoesRoundAndASoundThatEndedPlaysAgain) {
    for (const double streamFrom : {1e9, 0.0}) {
        SCOPED_TRACE(streamFrom == 0 ? "streamed" : "decoded");
        TempDir media;
        AudioSystem audio;
        std::string error;
        ASSERT_TRUE(audio.Open(true, error)) << error;
        // Shorter than one mix: each mix goes round it several times.
        WriteStartThenRest(media.File("short.wav"), 44100, 60);
        audio.SetStreamFromSeconds(streamFrom);
        const int sound = audio.Load(media.File("short.wav"), 1);
        ASSERT_GE(sound, 0);
        FirstSound listen(audio.Mixer());
        ASSERT_TRUE(audio.Play(sound, true));
        EXPECT_TRUE(WaitUntil([&] { return listen.Starts() >= 4; })) << listen.Starts();
        EXPECT_TRUE(audio.Playing(sound));
        audio.Stop(sound);
        ASSERT_TRUE(audio.Play(sound, false));
        ASSERT_TRUE(WaitUntil([&] { return !audio.Playing(sound); }));
        const int starts = listen.Starts();
        ASSERT_TRUE(audio.Play(sound, false));
        EXPECT_TRUE(WaitUntil([&] { return listen.Starts() > starts; }));
        audio.Close();
    }
}

// The music volume is the streamed sounds' and the effects volume the others'.
TEST(VoiceMixer, EachVolumeTurnsDownItsOwnGroup) {
    TempDir media;
    AudioSystem audio;
    std::string error;
    ASSERT_TRUE(audio.Open(true, error)) << error;
    WriteStartThenRest(media.File("sound.wav"));
    audio.SetStreamFromSeconds(0);
    const int music = audio.Load(media.File("sound.wav"), 1);
    audio.SetStreamFromSeconds(1e9);
    const int effect = audio.Load(media.File("sound.wav"), 1);
    ASSERT_TRUE(audio.Streamed(music));
    ASSERT_FALSE(audio.Streamed(effect));
    FirstSound listen(audio.Mixer());
    for (const bool musicOff : {true, false}) {
        SCOPED_TRACE(musicOff ? "music off" : "effects off");
        audio.SetVolumes(musicOff ? 0 : 100, musicOff ? 100 : 0);
        listen.Arm();
        ASSERT_TRUE(audio.Play(musicOff ? music : effect, true));
        const int mixes = listen.Mixes();
        ASSERT_TRUE(WaitUntil([&] { return listen.Mixes() >= mixes + 10; }));
        EXPECT_EQ(listen.First(), 0);
        ASSERT_TRUE(audio.Play(musicOff ? effect : music, true));
        EXPECT_TRUE(WaitUntil([&] { return listen.First() != 0; }));
        audio.Stop(music);
        audio.Stop(effect);
    }
    audio.Close();
}

}  // namespace
