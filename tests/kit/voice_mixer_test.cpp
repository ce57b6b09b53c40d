// The mixer's voices, listened to through its output observer (the dummy
// driver mixes in real time; every check reads what was mixed, not when).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "kit/sdl/audio/audio.h"
#include "kit_test_support.h"

namespace {

constexpr int kLevel = 12000;

// A sound whose start and the rest differ in sign: a sample tells where in it
// the mix was. Its rate is not the device's, so the converter resamples and
// keeps samples of its own between mixes.
void WriteStartThenRest(const std::string& path) {
    constexpr int kRate = 16000;
    std::vector<std::int16_t> samples(kRate * 5, -kLevel);    // 5 s
    for (int i = 0; i < kRate / 5; ++i) samples[i] = kLevel;  // the first 200 ms
    WriteWavSamples(path, kRate, samples);
}

// The first and the latest sample that is not silence, in the buffers mixed
// since Arm.
class FirstSound {
  public:
    explicit FirstSound(VoiceMixer& mixer) : mixer_(mixer) {
        mixer_.SetOutputObserver([this](const Uint8* stream, int bytes) {
            const auto* samples = reinterpret_cast<const Sint16*>(stream);
            for (int i = 0; i < bytes / 2; ++i) {
                if (samples[i] == 0) continue;
                if (armed_ && first_ == 0) first_ = samples[i];
                latest_ = samples[i];
            }
        });
    }
    ~FirstSound() { mixer_.SetOutputObserver(nullptr); }
    void Arm() {
        first_ = 0;
        armed_ = true;
    }
    int First() const { return first_; }
    int Latest() const { return latest_; }

  private:
    VoiceMixer& mixer_;
    std::atomic<bool> armed_{false};
    std::atomic<int> first_{0};
    std::atomic<int> latest_{0};
};

void Wait(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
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
        Wait(500);
        audio.Pause(true);
        ASSERT_LT(listen.Latest(), 0) << "the sound should be past its start";
        listen.Arm();
        ASSERT_TRUE(audio.Play(sound, false));
        audio.Pause(false);
        Wait(150);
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
    Wait(500);
    audio.Pause(true);
    ASSERT_LT(listen.Latest(), 0) << "the sound should be past its start";
    listen.Arm();
    Wait(150);
    EXPECT_EQ(listen.First(), 0);
    EXPECT_TRUE(audio.Playing(sound));
    audio.Pause(false);
    Wait(150);
    EXPECT_LT(listen.First(), 0);
    audio.Close();
}

}  // namespace
