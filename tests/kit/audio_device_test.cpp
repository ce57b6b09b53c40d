// The sound device coming and going, on SDL's dummy driver: the kit's device
// is taken away and given back by injected device events, on a clock of the
// test's own, and the voices are heard through the mixer's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "kit/sdl/audio/audio.h"
#include "kit_test_support.h"

namespace {

constexpr int kRate = 44100;

// One second of 16-bit stereo at the device's rate whose frames count
// themselves: left the low 15 bits of the frame's index, right the rest. What
// the mixer outputs then says where in the sound it is.
void WriteCountingWav(const std::string& path) {
    std::string out = "RIFF";
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const std::uint32_t dataBytes = kRate * 4;
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(2, 2);  // stereo
    put(kRate, 4);
    put(kRate * 4, 4);
    put(4, 2);
    put(16, 2);
    out += "data";
    put(dataBytes, 4);
    for (std::uint32_t i = 0; i < kRate; ++i) {
        put(i & 0x7FFF, 2);
        put(i >> 15, 2);
    }
    WriteBytes(path, out);
}

// The frames the mixer sent to the device, as positions in the counting sound.
class Listener {
  public:
    void Attach(VoiceMixer& mixer) {
        mixer.SetOutputObserver([this](const Uint8* stream, int bytes) {
            const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
            const int frames = bytes / 4;
            std::lock_guard<std::mutex> lock(mutex_);
            buffers_.push_back({At(samples, 0), At(samples, frames - 1)});
            heard_.notify_all();
        });
    }
    // Waits for `count` buffers in all (the dummy driver mixes in real time).
    void WaitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        heard_.wait(lock, [&] { return buffers_.size() >= count; });
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return buffers_.size();
    }
    // Where the first frame of buffer `i`, and the frame after buffer `i`, are.
    int FirstOf(size_t i) {
        std::lock_guard<std::mutex> lock(mutex_);
        return buffers_.at(i).first;
    }
    int After(size_t i) {
        std::lock_guard<std::mutex> lock(mutex_);
        return (buffers_.at(i).last + 1) % kRate;
    }

  private:
    struct Heard {
        int first;
        int last;
    };
    static int At(const std::int16_t* samples, int frame) {
        return (samples[2 * frame] & 0x7FFF) | (samples[2 * frame + 1] << 15);
    }
    std::mutex mutex_;
    std::condition_variable heard_;
    std::vector<Heard> buffers_;
};

SDL_Event DeviceEvent(Uint32 type, Uint32 which) {
    SDL_Event event{};
    event.type = type;
    event.adevice.which = which;
    event.adevice.iscapture = 0;
    return event;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class KitAudioDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteCountingWav(media.File("count.wav"));
        WriteWav(media.File("shot.wav"), 100);
        audio.SetWatchClockForTests([this] { return now; });
    }
    void TearDown() override { audio.Close(); }
    void Remove() { audio.OnEvent(DeviceEvent(SDL_AUDIODEVICEREMOVED, audio.Mixer().DeviceId())); }
    void Add() { audio.OnEvent(DeviceEvent(SDL_AUDIODEVICEADDED, 7)); }

    TempDir media;
    AudioSystem audio;
    double now = 1000;
};

struct GapCase {
    const char* name;
    double lostMs;    // from the device going to its return
    double pausedMs;  // of which the game was paused
};

TEST_F(KitAudioDevice, ALoopingStreamComesBackWhereTheSongWouldBeByThen) {
    const GapCase cases[] = {
        {"a second and a half", 1500, 0},
        {"a pause in the gap does not count", 1500, 500},
        {"longer than the loop", 61000, 0},
    };
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(audio.Open(false, error)) << error;
    ASSERT_FALSE(audio.Silent()) << "the dummy driver is this test's sound device";
    audio.SetStreamFromSeconds(0.5);
    Listener listener;
    audio.Mixer().SetOutputObserver(nullptr);
    listener.Attach(audio.Mixer());
    const int music = audio.Load(media.File("count.wav"), 1);
    ASSERT_GE(music, 0);
    ASSERT_TRUE(audio.Streamed(music));
    ASSERT_TRUE(audio.Play(music, true));
    for (const GapCase& c : cases) {
        listener.WaitFor(listener.Count() + 3);
        Remove();
        ASSERT_EQ(audio.Watch().Current(), DeviceWatch::State::kLost) << c.name;
        // The device is closed: nothing more is mixed until it is back.
        const size_t lastHeard = listener.Count() - 1;
        const int whereLost = listener.After(lastHeard);
        now += c.lostMs - c.pausedMs;
        audio.Pause(true);
        now += c.pausedMs;
        audio.Pause(false);
        EXPECT_EQ(listener.Count(), lastHeard + 1) << c.name;
        Add();
        ASSERT_EQ(audio.Watch().Current(), DeviceWatch::State::kPlaying) << c.name;
        listener.WaitFor(lastHeard + 2);
        const auto missed = static_cast<long long>((c.lostMs - c.pausedMs) * kRate / 1000);
        EXPECT_EQ(listener.FirstOf(lastHeard + 1), (whereLost + missed) % kRate) << c.name;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "sound device was lost"), 3) << err;
    EXPECT_EQ(Count(err, "sound is back"), 3) << err;
    EXPECT_EQ(Count(err, "\n"), 6) << err;
}

// What the game's sound calls answer: the same with the device there and gone.
std::vector<int> CallResults(AudioSystem& audio, const std::string& dir) {
    std::vector<int> results;
    const int shot = audio.Load(dir + "/shot.wav", 2);
    results.push_back(shot >= 0);
    results.push_back(audio.Load(dir + "/missing.wav", 1));
    results.push_back(audio.Play(shot, false));
    results.push_back(audio.Play(shot, true));
    results.push_back(audio.Play(-1, false));
    results.push_back(audio.Playing(shot));
    audio.Stop(shot);
    results.push_back(audio.Playing(shot));
    return results;
}

TEST_F(KitAudioDevice, TheGamesCallsAnswerTheSameWhileTheDeviceIsGone) {
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(audio.Open(false, error)) << error;
    const std::vector<int> withDevice = CallResults(audio, media.Path());
    Remove();
    ASSERT_EQ(audio.Watch().Current(), DeviceWatch::State::kLost);
    EXPECT_EQ(CallResults(audio, media.Path()), withDevice);
    // A sound started while the device was gone is heard on its return, as far on as it would be.
    const int loop = audio.Load(media.File("count.wav"), 1);
    EXPECT_TRUE(audio.Play(loop, true));
    now += 500;
    Add();
    EXPECT_TRUE(audio.Playing(loop));
    EXPECT_EQ(CallResults(audio, media.Path()), withDevice);
    testing::internal::GetCapturedStderr();
}

TEST_F(KitAudioDevice, ADeviceThatFailsToReopenIsTriedAgainEveryTwoSeconds) {
    int tries = 0;
    audio.SetOpenGateForTests([&tries](std::string& why) {
        why = "busy";
        return ++tries != 2;  // the start opens; the first try after the loss fails
    });
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(audio.Open(false, error)) << error;
    const int loop = audio.Load(media.File("count.wav"), 1);
    ASSERT_TRUE(audio.Play(loop, true));
    Remove();
    Add();
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(audio.Watch().Current(), DeviceWatch::State::kLost);
    struct Step {
        double advanceMs;
        int triesAfter;
        DeviceWatch::State state;
    };
    const Step steps[] = {
        {1999, 2, DeviceWatch::State::kLost},  // not yet two seconds since the last try
        {1, 3, DeviceWatch::State::kPlaying},
        {5000, 3, DeviceWatch::State::kPlaying},  // back: nothing more to try
    };
    for (const Step& step : steps) {
        now += step.advanceMs;
        audio.KeepDevice();
        EXPECT_EQ(tries, step.triesAfter) << "after " << now;
        EXPECT_EQ(audio.Watch().Current(), step.state) << "after " << now;
    }
    EXPECT_TRUE(audio.Playing(loop));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "\n"), 2) << err;
    EXPECT_EQ(Count(err, "sound device was lost"), 1) << err;
    EXPECT_EQ(Count(err, "sound is back"), 1) << err;
}

// The machine's sound driver starts, but it has no device yet: silent, as
// without a device at all, and the device plugged in later is taken.
TEST_F(KitAudioDevice, NoDeviceAtStartThenOneThatIsAddedIsTaken) {
    bool plugged = false;
    int tries = 0;
    audio.SetOpenGateForTests([&](std::string& why) {
        ++tries;
        why = "no such device";
        return plugged;
    });
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(audio.Open(false, error)) << error;
    EXPECT_TRUE(audio.Silent());
    EXPECT_FALSE(audio.Mixer().IsOpen());
    EXPECT_EQ(audio.Watch().Current(), DeviceWatch::State::kNone);
    // The game's calls answer as they would with a device.
    const int loop = audio.Load(media.File("count.wav"), 1);
    ASSERT_GE(loop, 0);
    EXPECT_TRUE(audio.Play(loop, true));
    EXPECT_EQ(audio.Load(media.File("missing.wav"), 1), -1);
    // Two seconds on, still none: tried, silent as before.
    now += 2000;
    audio.KeepDevice();
    EXPECT_EQ(tries, 2);
    EXPECT_TRUE(audio.Silent());
    // Headphones plugged in: taken at once.
    plugged = true;
    now += 300;
    Add();
    EXPECT_EQ(tries, 3);
    EXPECT_FALSE(audio.Silent());
    EXPECT_TRUE(audio.Mixer().IsOpen());
    EXPECT_EQ(audio.Watch().Current(), DeviceWatch::State::kPlaying);
    EXPECT_TRUE(audio.Playing(loop));
    EXPECT_TRUE(audio.Play(loop, true));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "no sound device"), 1) << err;
    EXPECT_EQ(Count(err, "a sound device is there now"), 1) << err;
    EXPECT_EQ(Count(err, "\n"), 2) << err;
}

TEST_F(KitAudioDevice, ForcedToTheDummyDriverNothingIsWatched) {
    std::string error;
    ASSERT_TRUE(audio.Open(true, error)) << error;
    Remove();
    now += 5000;
    audio.KeepDevice();
    EXPECT_EQ(audio.Watch().Current(), DeviceWatch::State::kOff);
    EXPECT_TRUE(audio.Mixer().IsOpen());
}

}  // namespace
