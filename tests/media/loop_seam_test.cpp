// Every looping music, played twice round through the kit's own audio path
// into SDL's disk audio driver (which writes what the mixer outputs to a
// file): the music runs through each seam without a near-silent moment, and
// comes round again after exactly its written length.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "kit/sdl/audio/audio.h"
#include "media_paths.h"

namespace {

struct Loop {
    const char* label;
    const char* name;
    int bars;  // of four beats
    double bpm;
};

const Loop kLoops[] = {
    {"title", "music16.wav", 16, 96},    {"stage", "迫る危機.mp3", 24, 150},
    {"clear", "music17.mp3", 16, 120},   {"over", "music14.mp3", 10, 76},
    {"boss", "大決戦！！.mp3", 28, 168},
};

void PrintTo(const Loop& loop, std::ostream* os) {
    *os << loop.name;
}

constexpr int kRate = 44100;  // the kit's mixing rate, stereo 16-bit
constexpr int kFramesPerMs = kRate / 1000;

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = SDL_getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { had_ ? (void)setenv(name_, old_.c_str(), 1) : (void)unsetenv(name_); }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// The left channel of what the mixer wrote, from the first sound on.
std::vector<std::int16_t> PlayIntoFile(const std::filesystem::path& media, double seconds) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("trishot-seam-" + std::to_string(getpid()) + ".raw");
    std::vector<std::int16_t> left;
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
        ScopedEnv delay("SDL_DISKAUDIODELAY", "0");  // as fast as the mixer goes
        AudioSystem audio;
        std::string error;
        if (!audio.Open(false, error)) {
            ADD_FAILURE() << error;
            return {};
        }
        const int sound = audio.Load(media.string(), 3);
        if (sound < 0 || !audio.Play(sound, true)) {
            ADD_FAILURE() << "cannot play " << media;
            return {};
        }
        // What was written before the play, then what is wanted with room to spare.
        std::error_code ec;
        const std::uintmax_t before = std::filesystem::file_size(out, ec);
        const auto wanted = before + static_cast<std::uintmax_t>((seconds + 2.0) * kRate * 4);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::filesystem::file_size(out, ec) < wanted &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        audio.Close();
    }
    std::ifstream in(out, std::ios::binary);
    std::vector<std::int16_t> frame(2);
    bool started = false;
    while (in.read(reinterpret_cast<char*>(frame.data()), 4)) {
        started = started || frame[0] != 0 || frame[1] != 0;
        if (started) left.push_back(frame[0]);
    }
    std::filesystem::remove(out);
    return left;
}

// The lag within [from, to] at which the music repeats the window at `at`
// most closely (least squared difference).
long RepeatLag(const std::vector<std::int16_t>& s, long at, long from, long to) {
    constexpr long kWindow = 4096;
    double best = std::numeric_limits<double>::max();
    long bestLag = -1;
    for (long lag = from; lag <= to; ++lag) {
        double sum = 0;
        for (long i = 0; i < kWindow && sum < best; ++i) {
            const double d = s[at + i] - s[at + lag + i];
            sum += d * d;
        }
        if (sum < best) best = sum, bestLag = lag;
    }
    return bestLag;
}

// The quietest 5 ms within 100 ms of `seam`, as RMS.
double QuietestAround(const std::vector<std::int16_t>& s, long seam) {
    constexpr long kWindow = 5 * kFramesPerMs;
    double quietest = std::numeric_limits<double>::max();
    for (long start = seam - 100 * kFramesPerMs; start < seam + 100 * kFramesPerMs; start += 20) {
        double sum = 0;
        for (long i = 0; i < kWindow; ++i) sum += double(s[start + i]) * s[start + i];
        quietest = std::min(quietest, std::sqrt(sum / kWindow));
    }
    return quietest;
}

class LoopSeam : public ::testing::TestWithParam<Loop> {};

TEST_P(LoopSeam, TwoTimesRoundWithoutADipAndExactlyTheWrittenLength) {
    const Loop loop = GetParam();
    const double seconds = loop.bars * 4 * 60.0 / loop.bpm;
    const auto length = static_cast<long>(std::lround(seconds * kRate));
    const std::vector<std::int16_t> out = PlayIntoFile(MediaDir() / loop.name, 2 * seconds);
    ASSERT_GT(static_cast<long>(out.size()), 2 * length + kRate);

    // The music comes round again after its written length, within 1 ms.
    const long at = kRate / 2;
    const long lag = RepeatLag(out, at, length - 100 * kFramesPerMs, length + 100 * kFramesPerMs);
    EXPECT_LE(std::abs(lag - length), kFramesPerMs)
        << "comes round after " << lag << " frames, written " << length;

    // No near-silent stretch at either seam: a fade or a gap falls below
    // -60 dBFS, where the music's own rests, over its pad, never go.
    for (const long seam : {length, 2 * length}) {
        EXPECT_GT(QuietestAround(out, seam), 32.8) << "at the seam after " << seam << " frames";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLoopingMusic, LoopSeam, ::testing::ValuesIn(kLoops),
                         [](const ::testing::TestParamInfo<Loop>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
