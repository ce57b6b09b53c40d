/*
 * Mixes long sounds into the output on SDL_mixer's audio thread. In each callback an active
 * voice's source is read through readBuffer_ into its converter, which yields samples in the
 * output format, and these go through mixBuffer_ into the stream. Start must come before Play,
 * since converters are built for the format it queries. The callback and the calls on voices,
 * volume and pause share mutex_, while Stop relies on unhooking first.
 */
#include "kit/sdl/stream_mixer.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace {

// Source bytes decoded per step; small enough to keep the audio thread brisk.
constexpr int kReadBytes = 4096;

}  // namespace

bool StreamMixer::Start() {
    if (started_) return true;
    if (Mix_QuerySpec(&frequency_, &format_, &channels_) == 0) return false;
    readBuffer_.resize(kReadBytes);
    // Hooked last, because the audio thread may call Mix at once and then needs the read buffer.
    Mix_HookMusic(&StreamMixer::Mix, this);
    started_ = true;
    return true;
}

void StreamMixer::Stop() {
    if (started_) Mix_HookMusic(nullptr, nullptr);
    started_ = false;
    // The hook is gone, so the audio thread no longer reaches the voices.
    for (Voice& voice : voices_) {
        if (voice.converter != nullptr) SDL_FreeAudioStream(voice.converter);
    }
    voices_.clear();
}

int StreamMixer::AddVoices(const std::shared_ptr<StreamAsset>& asset, int copies) {
    std::lock_guard<std::mutex> lock(mutex_);
    // With two voices present, three copies become 2, 3 and 4, and 2 is returned.
    const int first = static_cast<int>(voices_.size());
    for (int i = 0; i < copies; ++i) {
        voices_.emplace_back();
        voices_.back().asset = asset;
    }
    return first;
}

bool StreamMixer::Play(int index, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_ || index < 0 || index >= static_cast<int>(voices_.size())) return false;
    Voice& voice = voices_[index];
    // Off first, so that a failed open or rewind leaves the voice silent.
    voice.active = false;
    if (!voice.source) {
        voice.source = voice.asset->NewSource();
        if (!voice.source) return false;
        const SDL_AudioSpec& in = voice.source->Spec();
        voice.converter = SDL_NewAudioStream(in.format, in.channels, in.freq, format_,
                                             static_cast<Uint8>(channels_), frequency_);
        if (voice.converter == nullptr) {
            // Without a converter the source must go too, or the next Play would rewind instead of
            // opening both.
            voice.source.reset();
            return false;
        }
    } else {
        if (!voice.source->Rewind()) return false;
        // Drops samples left over from the last play, which would otherwise sound before the new
        // start.
        SDL_AudioStreamClear(voice.converter);
    }
    voice.active = true;
    voice.loop = loop;
    voice.draining = false;
    return true;
}

void StreamMixer::Halt(int index) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= 0 && index < static_cast<int>(voices_.size())) voices_[index].active = false;
}

bool StreamMixer::Playing(int index) {
    std::lock_guard<std::mutex> lock(mutex_);
    return index >= 0 && index < static_cast<int>(voices_.size()) && voices_[index].active;
}

void StreamMixer::SetVolume(int volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = std::clamp(volume, 0, SDL_MIX_MAXVOLUME);
}

void StreamMixer::SetPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
}

void StreamMixer::Mix(void* self, Uint8* stream, int bytes) {
    auto* mixer = static_cast<StreamMixer*>(self);
    std::lock_guard<std::mutex> lock(mixer->mutex_);
    if (mixer->paused_) return;
    for (Voice& voice : mixer->voices_) {
        if (voice.active) mixer->MixVoice(voice, stream, bytes);
    }
}

void StreamMixer::Refill(Voice& voice, int bytes) {
    // A loop that gives nothing even right after its rewind is empty: end it.
    bool rewoundWithoutData = false;
    // Counted in output bytes, after conversion, so one read may be too little or enough for
    // several callbacks.
    while (!voice.draining && SDL_AudioStreamAvailable(voice.converter) < bytes) {
        const int got = voice.source->Read(readBuffer_.data(), kReadBytes);
        if (got > 0) {
            SDL_AudioStreamPut(voice.converter, readBuffer_.data(), got);
            rewoundWithoutData = false;
            continue;
        }
        // At the end of a loop the next samples are the first ones again,
        // fed into the same converter: the seam is exact to the sample.
        if (got == 0 && voice.loop && !rewoundWithoutData && voice.source->Rewind()) {
            rewoundWithoutData = true;
            continue;
        }
        // A read error ends here too, even in a loop. The flush releases samples the converter
        // holds back for resampling.
        SDL_AudioStreamFlush(voice.converter);
        voice.draining = true;
    }
}

void StreamMixer::MixVoice(Voice& voice, Uint8* stream, int bytes) {
    Refill(voice, bytes);
    if (mixBuffer_.size() < static_cast<size_t>(bytes)) mixBuffer_.resize(bytes);
    const int got = SDL_AudioStreamGet(voice.converter, mixBuffer_.data(), bytes);
    if (got > 0) SDL_MixAudioFormat(stream, mixBuffer_.data(), format_, got, volume_);
    // The tail plays out first: 10000 bytes left at 4096 a callback take three, the last giving
    // 1808.
    if (voice.draining && SDL_AudioStreamAvailable(voice.converter) == 0) voice.active = false;
}
