// Every sound the game loads: decodable by the kit, in the format its name
// says, of the right length, below -1 dBFS, and loops whose end flows into their start.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kit/sdl/audio/stream_source.h"
#include "media_paths.h"

namespace {

// Checks every entry of one table of sound files three ways: by raw header bytes, by decoding to
// 44.1 kHz stereo for length and loudness, and by streaming at the file's own rate for the loop
// seam. An entry's kind picks the header check and its role picks the length limits and whether
// the seam is tested, while the two readers choose their decoder by sniffing the file. Both
// readers give an empty vector when the file cannot be opened, so the tests assert on the size
// before they use the samples.
enum class Kind { Wav, Mp3 };
enum class Role { Loop, Effect };

struct SoundFile {
    const char* name;
    Kind kind;
    Role role;
};

// A row's role decides its limits: a Loop must last 30 to 60 seconds and pass the seam test, an
// Effect 0.05 to 2 seconds.
const SoundFile kSounds[] = {
    {"music16.wav", Kind::Wav, Role::Loop},    {"迫る危機.mp3", Kind::Mp3, Role::Loop},
    {"music17.mp3", Kind::Mp3, Role::Loop},    {"music14.mp3", Kind::Mp3, Role::Loop},
    {"bom35.wav", Kind::Wav, Role::Effect},    {"don18_c.wav", Kind::Wav, Role::Effect},
    {"gun11_r.wav", Kind::Wav, Role::Effect},  {"hit_p07.wav", Kind::Wav, Role::Effect},
    {"power33.wav", Kind::Wav, Role::Effect},  {"shoot22.wav", Kind::Wav, Role::Effect},
    {"大決戦！！.mp3", Kind::Mp3, Role::Loop},
};

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// -1 dBFS of a signed 16-bit sample.
const int kPeakLimit = static_cast<int>(32767.0 * std::pow(10.0, -1.0 / 20.0));

class MediaSounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }
};

// The decoded samples at 44.1 kHz, 16-bit stereo (what the mixer plays), all
// channels interleaved.
std::vector<std::int16_t> Decode(const std::filesystem::path& path) {
    const std::string file = path.string();
    std::shared_ptr<StreamAsset> asset =
        SniffSoundFile(file) == SoundFileKind::Mp3 ? OpenMp3Asset(file) : OpenWavAsset(file);
    if (!asset) return {};
    std::unique_ptr<StreamSource> source = asset->NewSource();
    if (!source) return {};
    const SDL_AudioSpec& in = source->Spec();
    SDL_AudioStream* convert =
        SDL_NewAudioStream(in.format, in.channels, in.freq, AUDIO_S16SYS, kChannels, kRate);
    if (convert == nullptr) return {};
    std::vector<Uint8> buffer(16384);
    // Read gives 0 at the end and a negative number on error; an error drops what was decoded, so
    // a half-read file cannot pass as a short sound.
    for (int got; (got = source->Read(buffer.data(), static_cast<int>(buffer.size()))) != 0;) {
        if (got < 0) {
            SDL_FreeAudioStream(convert);
            return {};
        }
        SDL_AudioStreamPut(convert, buffer.data(), got);
    }
    // The stream holds back samples while it resamples; without the flush the last ones would be
    // missing from the count below.
    SDL_AudioStreamFlush(convert);
    std::vector<std::int16_t> samples(SDL_AudioStreamAvailable(convert) / sizeof(std::int16_t));
    SDL_AudioStreamGet(convert, samples.data(),
                       static_cast<int>(samples.size() * sizeof(std::int16_t)));
    SDL_FreeAudioStream(convert);
    return samples;
}

TEST_F(MediaSounds, EverySoundIsInItsFormat) {
    for (const SoundFile& f : kSounds) {
        SCOPED_TRACE(f.name);
        // 36 bytes reach just past the 16-bit sample size at offset 34 of a plain WAV header, and
        // the size check keeps the fixed offsets below in range.
        const std::string head = Head(MediaDir() / f.name, 36);
        ASSERT_EQ(head.size(), 36u);
        if (f.kind == Kind::Wav) {
            EXPECT_EQ(head.substr(0, 4), "RIFF");
            EXPECT_EQ(head.substr(8, 8), "WAVEfmt ");
            EXPECT_EQ(head[20], 1) << "plain PCM";
            EXPECT_EQ(head[34], 16) << "16-bit samples";
        } else {
            // A char may be signed, and then 0xff would read as -1 and not match.
            const auto b0 = static_cast<unsigned char>(head[0]),
                       b1 = static_cast<unsigned char>(head[1]);
            // An MP3 starts with a frame, whose sync is eleven set bits (0xff 0xfb passes, as 0xfb
            // & 0xe0 is 0xe0), or with an ID3 tag.
            const bool frameSync = b0 == 0xff && (b1 & 0xe0) == 0xe0;
            EXPECT_TRUE(frameSync || head.substr(0, 3) == "ID3");
        }
    }
}

TEST_F(MediaSounds, EverySoundDecodesToTheRightLengthBelowMinusOneDbfs) {
    for (const SoundFile& f : kSounds) {
        SCOPED_TRACE(f.name);
        const std::vector<std::int16_t> samples = Decode(MediaDir() / f.name);
        ASSERT_FALSE(samples.empty());
        // Both channels count, so 88200 samples make one second.
        const double seconds = static_cast<double>(samples.size()) / (kRate * kChannels);
        if (f.role == Role::Loop) {
            EXPECT_GE(seconds, 30.0);
            EXPECT_LE(seconds, 60.0);
        } else {
            EXPECT_GE(seconds, 0.05);
            EXPECT_LE(seconds, 2.0);
        }
        int peak = 0;
        for (std::int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // The limit works out at 29203, and the peak must also exceed an eighth of it, 3650.
        EXPECT_LE(peak, kPeakLimit);
        EXPECT_GT(peak, kPeakLimit / 8) << "audible";
    }
}

// The samples as the kit streams them: at the file's own rate, an MP3 trimmed
// of its encoder delay and padding.
std::vector<std::int16_t> Stream(const std::filesystem::path& path, SDL_AudioSpec& spec) {
    const std::string file = path.string();
    const std::shared_ptr<StreamAsset> asset =
        SniffSoundFile(file) == SoundFileKind::Wav ? OpenWavAsset(file) : OpenMp3Asset(file);
    if (!asset) return {};
    const std::unique_ptr<StreamSource> source = asset->NewSource();
    if (!source) return {};
    spec = source->Spec();
    // The bytes are stored as they come, so another sample format cannot be read here.
    if (spec.format != AUDIO_S16SYS) return {};
    std::vector<std::int16_t> samples;
    std::int16_t piece[4096];
    int got = 0;
    while ((got = source->Read(reinterpret_cast<Uint8*>(piece), sizeof piece)) > 0) {
        samples.insert(samples.end(), piece, piece + got / sizeof(std::int16_t));
    }
    return samples;
}

TEST_F(MediaSounds, LoopsFlowFromTheirEndIntoTheirStartSoTheSeamDoesNotClick) {
    for (const SoundFile& f : kSounds) {
        if (f.role != Role::Loop) continue;
        SCOPED_TRACE(f.name);
        SDL_AudioSpec spec{};
        const std::vector<std::int16_t> samples = Stream(MediaDir() / f.name, spec);
        ASSERT_GT(samples.size(), 1000u);
        const int channels = spec.channels;
        // The step from the last sample to the first is no larger than the
        // steps the music takes anyway; a cut or a fade to silence would be.
        int largestStep = 0;
        for (size_t i = channels; i < samples.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - channels]));
        }
        // The last frame starts at size - channels: in stereo, sample 0 meets size - 2 and sample
        // 1 meets size - 1.
        for (int c = 0; c < channels; ++c) {
            const int seam = std::abs(samples[c] - samples[samples.size() - channels + c]);
            EXPECT_LE(seam, largestStep / 2);
        }
        // Nothing faded: the first ten milliseconds are not near silence.
        int peak = 0;
        // At 44.1 kHz stereo this is 441 * 2 = 882 samples, within the 1000 asserted above.
        for (size_t i = 0; i < static_cast<size_t>(spec.freq / 100 * channels); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        }
        EXPECT_GT(peak, 328) << "1 % of full scale";
    }
}

}  // namespace
