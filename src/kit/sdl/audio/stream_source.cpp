/*
 * Decodes MP3 files piece by piece with mpg123 and plays WAV samples from memory, both behind one
 * reading interface. Opening a file checks it and yields an asset; the asset hands out sources,
 * and a source keeps its own position, so copies of a sound play independently. WAV sources share
 * one block of samples, which lives until its last user lets go. DecodeWhole drains a source into
 * such a block, so a short MP3 then takes the same path as a WAV.
 */
#include "kit/sdl/audio/stream_source.h"

#include <mpg123.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// mpg123 reads through SDL's file layer, which takes UTF-8 names everywhere.
mpg123_ssize_t ReadRw(void* handle, void* out, size_t bytes) {
    const size_t got = SDL_RWread(static_cast<SDL_RWops*>(handle), out, 1, bytes);
    return static_cast<mpg123_ssize_t>(got);
}

off_t SeekRw(void* handle, off_t offset, int whence) {
    const int from = whence == SEEK_CUR   ? RW_SEEK_CUR
                     : whence == SEEK_END ? RW_SEEK_END
                                          : RW_SEEK_SET;
    return static_cast<off_t>(SDL_RWseek(static_cast<SDL_RWops*>(handle), offset, from));
}

void CloseRw(void* handle) {
    // mpg123_close ends up here, so an opened decoder closes its file itself.
    SDL_RWclose(static_cast<SDL_RWops*>(handle));
}

// Close comes first: it still needs the handle to reach CloseRw.
struct Mpg123Delete {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};
using Mpg123Ptr = std::unique_ptr<mpg123_handle, Mpg123Delete>;

class Mp3Source : public StreamSource {
  public:
    explicit Mp3Source(Mpg123Ptr decoder, const SDL_AudioSpec& spec)
        : decoder_(std::move(decoder)), spec_(spec) {}

    const SDL_AudioSpec& Spec() const override { return spec_; }

    int Read(Uint8* out, int bytes) override {
        for (;;) {
            size_t done = 0;
            const int result = mpg123_read(decoder_.get(), out, static_cast<size_t>(bytes), &done);
            // Bytes that come along with a status are handed over first; the status counts once a
            // call yields none.
            if (done > 0) return static_cast<int>(done);
            if (result == MPG123_NEW_FORMAT) continue;
            if (result == MPG123_DONE) return 0;
            if (result != MPG123_OK) return -1;
        }
    }

    // mpg123_seek returns the sample position reached, so 0 is success and an error is negative.
    bool Rewind() override { return mpg123_seek(decoder_.get(), 0, SEEK_SET) == 0; }

  private:
    Mpg123Ptr decoder_;
    SDL_AudioSpec spec_;
};

// Opens `file` for decoding to signed 16-bit samples; checks that it holds at
// least one frame and reads its exact length.
Mpg123Ptr OpenMp3(const std::string& file, SDL_AudioSpec& spec, off_t& samples) {
    static std::once_flag init;
    // mpg123_new needs the library set up; call_once does it for the first file and makes other
    // threads wait for it.
    std::call_once(init, [] { mpg123_init(); });
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (rw == nullptr) return nullptr;
    int error = MPG123_OK;
    Mpg123Ptr decoder(mpg123_new(nullptr, &error));
    if (!decoder || mpg123_replace_reader_handle(decoder.get(), ReadRw, SeekRw, CloseRw) != 0) {
        SDL_RWclose(rw);
        return nullptr;
    }
    mpg123_handle* h = decoder.get();
    // Gapless: the LAME tag's encoder delay and padding are trimmed, so the
    // samples that come out are exactly those that were encoded.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Drop the default output formats and allow just 16-bit at the library's rates, mono or
    // stereo, so a file keeps its own rate and channel count.
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_handle(h, rw) != MPG123_OK) {
        SDL_RWclose(rw);
        return nullptr;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        channels < 1 || channels > 2) {
        // The decoder now holds the file, so dropping it closes both.
        return nullptr;
    }
    // Reading every frame header is quick and makes the length exact even
    // without a tag; a file with no whole frame is refused here, at load.
    if (mpg123_scan(h) != MPG123_OK) return nullptr;
    samples = mpg123_length(h);
    if (samples <= 0) return nullptr;
    SDL_zero(spec);
    spec.freq = static_cast<int>(rate);
    spec.format = AUDIO_S16SYS;
    spec.channels = static_cast<Uint8>(channels);
    return decoder;
}

class Mp3Asset : public StreamAsset {
  public:
    Mp3Asset(std::string file, Mpg123Ptr first, const SDL_AudioSpec& spec, off_t samples)
        : file_(std::move(file)), first_(std::move(first)), spec_(spec), samples_(samples) {}

    // samples_ counts per channel, so the channel count stays out: 441000 samples at 44100 Hz last
    // 10 s, in mono or stereo.
    double Seconds() const override { return static_cast<double>(samples_) / spec_.freq; }

    std::unique_ptr<StreamSource> NewSource() override {
        // The decoder opened to check the file serves the first copy.
        if (first_) {
            // A failed seek leaves first_ in place, so a later call tries it again.
            if (mpg123_seek(first_.get(), 0, SEEK_SET) != 0) return nullptr;
            return std::make_unique<Mp3Source>(std::move(first_), spec_);
        }
        // first_ is spent by now: a further copy needs a decoder and file position of its own, and
        // takes the spec read from the file this time.
        SDL_AudioSpec spec;
        off_t samples = 0;
        Mpg123Ptr decoder = OpenMp3(file_, spec, samples);
        if (!decoder) return nullptr;
        return std::make_unique<Mp3Source>(std::move(decoder), spec);
    }

  private:
    std::string file_;
    Mpg123Ptr first_;
    SDL_AudioSpec spec_;
    off_t samples_;
};

// Samples in memory: a WAV's as written (often a quarter of their size once
// mixed to 44.1 kHz stereo), or a short MP3 decoded whole; shared by every
// copy and converted as they play.
struct WavData {
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;  // SDL's, from SDL_LoadWAV_RW, or owned's
    Uint32 bytes = 0;
    std::vector<Uint8> owned;
    ~WavData() {
        // Samples in `owned` are freed by the vector; SDL_FreeWAV would free a pointer SDL did not
        // hand out. After a failed load the pointer is null, which SDL_FreeWAV accepts.
        if (owned.empty()) SDL_FreeWAV(samples);
    }
};

class WavSource : public StreamSource {
  public:
    explicit WavSource(std::shared_ptr<const WavData> data) : data_(std::move(data)) {}
    const SDL_AudioSpec& Spec() const override { return data_->spec; }

    int Read(Uint8* out, int bytes) override {
        const int frame = SDL_AUDIO_BITSIZE(data_->spec.format) / 8 * data_->spec.channels;
        const Uint32 left = data_->bytes - position_;
        // Rounds down to whole frames: 4096 bytes of 12-byte frames (six 16-bit channels) become
        // 341 * 12 = 4092. The buffer must hold at least one frame, as 0 means the end.
        const auto n = static_cast<Uint32>(bytes / frame * frame);
        const Uint32 count = left < n ? left : n;
        std::memcpy(out, data_->samples + position_, count);
        position_ += count;
        return static_cast<int>(count);
    }

    bool Rewind() override {
        position_ = 0;
        return true;
    }

  private:
    std::shared_ptr<const WavData> data_;
    Uint32 position_ = 0;
};

class WavAsset : public StreamAsset {
  public:
    explicit WavAsset(std::shared_ptr<const WavData> data) : data_(std::move(data)) {}
    double Seconds() const override {
        const int frame = SDL_AUDIO_BITSIZE(data_->spec.format) / 8 * data_->spec.channels;
        return static_cast<double>(data_->bytes / frame) / data_->spec.freq;
    }
    std::unique_ptr<StreamSource> NewSource() override {
        return std::make_unique<WavSource>(data_);
    }

  private:
    std::shared_ptr<const WavData> data_;
};

}  // namespace

SoundFileKind SniffSoundFile(const std::string& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (rw == nullptr) return SoundFileKind::Missing;
    unsigned char head[4] = {};
    const size_t got = SDL_RWread(rw, head, 1, sizeof head);
    SDL_RWclose(rw);
    if (got == sizeof head && std::memcmp(head, "RIFF", 4) == 0) return SoundFileKind::Wav;
    if (got >= 3 && std::memcmp(head, "ID3", 3) == 0) return SoundFileKind::Mp3;
    // The first eleven bits of an MPEG frame are set: FF FB passes, since FB & E0 is E0. Layer and
    // version are left to OpenMp3.
    if (got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) return SoundFileKind::Mp3;
    return SoundFileKind::Other;
}

std::shared_ptr<StreamAsset> OpenMp3Asset(const std::string& file) {
    SDL_AudioSpec spec;
    off_t samples = 0;
    Mpg123Ptr decoder = OpenMp3(file, spec, samples);
    if (!decoder) return nullptr;
    return std::make_shared<Mp3Asset>(file, std::move(decoder), spec, samples);
}

std::shared_ptr<StreamAsset> OpenWavAsset(const std::string& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (rw == nullptr) return nullptr;
    auto data = std::make_shared<WavData>();
    // The 1 has SDL close `rw`, also when loading fails.
    if (SDL_LoadWAV_RW(rw, 1, &data->spec, &data->samples, &data->bytes) == nullptr) return nullptr;
    const int frame = SDL_AUDIO_BITSIZE(data->spec.format) / 8 * data->spec.channels;
    if (frame <= 0 || data->spec.freq <= 0) return nullptr;
    // Drops a partial last frame (1002 bytes of 4-byte frames become 1000), so WavSource's reads
    // stay whole to the end.
    data->bytes -= data->bytes % frame;
    return std::make_shared<WavAsset>(data);
}

std::shared_ptr<StreamAsset> DecodeWhole(StreamAsset& asset) {
    std::unique_ptr<StreamSource> source = asset.NewSource();
    if (!source) return nullptr;
    auto data = std::make_shared<WavData>();
    data->spec = source->Spec();
    const int frame = SDL_AUDIO_BITSIZE(data->spec.format) / 8 * data->spec.channels;
    constexpr int kStep = 16384;
    std::vector<Uint8>& out = data->owned;
    // One extra frame covers rounding down: 0.5 s of 44.1 kHz 16-bit stereo reserves 22051 * 4 =
    // 88204 bytes.
    out.reserve(static_cast<size_t>(asset.Seconds() * data->spec.freq + 1) * frame);
    for (;;) {
        const size_t at = out.size();
        out.resize(at + kStep);
        const int got = source->Read(out.data() + at, kStep);
        // Cut back to what was read, or the zeros resize added would count as sound.
        out.resize(at + static_cast<size_t>(got > 0 ? got : 0));
        if (got == 0) break;
        if (got < 0) return nullptr;
    }
    // A sound with no samples is taken as broken: nothing could play it.
    if (out.size() < static_cast<size_t>(frame)) return nullptr;
    out.resize(out.size() - out.size() % frame);
    // Taken after the last resize, since resizing can move the buffer.
    data->samples = out.data();
    data->bytes = static_cast<Uint32>(out.size());
    return std::make_shared<WavAsset>(data);
}
