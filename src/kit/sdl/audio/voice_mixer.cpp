/*
 * Mixes voices into SDL's audio callback. On the audio thread Mix goes through the active voices;
 * Refill decodes a voice's source into its converter until a buffer's worth is there, and MixVoice
 * adds that to the output. The voices are shared with the game's calls under mutex_. They outlive
 * the device: after a loss, open the new one unstarted, call CatchUp, then StartDevice, so that
 * they move on before they are heard. Playing needs the output format, so Play fails until a
 * device has been opened or OpenWithoutDevice called.
 */
#include "kit/sdl/audio/voice_mixer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// Source bytes decoded per step; small enough to keep the audio thread brisk.
constexpr int kReadBytes = 4096;

// At least 1, so a zeroed spec cannot cause a division by zero; 16-bit stereo gives 16 / 8 * 2 =
// 4.
int FrameBytes(const SDL_AudioSpec& spec) {
    return std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels));
}

int GroupIndex(VoiceGroup group) {
    return group == VoiceGroup::Music ? 0 : 1;
}

}  // namespace

SDL_AudioSpec VoiceMixer::Wanted(int frames) {
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = static_cast<Uint16>(frames);
    want.callback = &VoiceMixer::Mix;
    // The callback reaches the mixer through this pointer, so the mixer must stay where it is
    // while a device is open.
    want.userdata = this;
    return want;
}

bool VoiceMixer::OpenDevice(int frames, std::string& error, bool start) {
    if (device_ != 0) return true;
    WaitForClosing();
    const SDL_AudioSpec want = Wanted(frames);
    // No changes allowed: SDL converts to whatever the device really takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
    if (device_ == 0) {
        error = SDL_GetError();
        return false;
    }
    readBuffer_.resize(kReadBytes);
    specKnown_ = true;
    if (start) StartDevice();
    return true;
}

void VoiceMixer::OpenWithoutDevice(int frames) {
    // What a device would be opened with: no changes are allowed, so it is what one gets.
    spec_ = Wanted(frames);
    readBuffer_.resize(kReadBytes);
    specKnown_ = true;
}

void VoiceMixer::StartDevice() {
    if (device_ == 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Left set from the last loss, the flag would keep Mix silent on the new device.
        letGo_ = false;
    }
    SDL_PauseAudioDevice(device_, 0);
}

void VoiceMixer::CloseDevice() {
    // Closing waits for the callback: the audio thread no longer reaches the voices.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    WaitForClosing();
}

void VoiceMixer::LetGoOfDevice() {
    if (device_ == 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The old callback may still run while its device closes; the flag keeps it from moving
        // the voices.
        letGo_ = true;
    }
    const SDL_AudioDeviceID device = std::exchange(device_, 0);
    // There is one closing_ slot, so an earlier close has to finish first.
    WaitForClosing();
    closing_ = SDL_CreateThread(&VoiceMixer::CloseOnThread, "sound device closing",
                                reinterpret_cast<void*>(static_cast<std::uintptr_t>(device)));
    if (closing_ == nullptr) SDL_CloseAudioDevice(device);
}

int VoiceMixer::CloseOnThread(void* device) {
    SDL_CloseAudioDevice(static_cast<SDL_AudioDeviceID>(reinterpret_cast<std::uintptr_t>(device)));
    return 0;
}

void VoiceMixer::WaitForClosing() {
    // Nothing else of SDL's audio runs while a device closes: the next open waits here.
    if (closing_ != nullptr) SDL_WaitThread(closing_, nullptr);
    // SDL_WaitThread frees the thread, so a second wait on it must not happen.
    closing_ = nullptr;
}

void VoiceMixer::Close() {
    // The device goes first: with no callback left, the voices can be freed without the lock.
    CloseDevice();
    specKnown_ = false;
    for (Voice& voice : voices_) {
        if (voice.converter != nullptr) SDL_FreeAudioStream(voice.converter);
    }
    voices_.clear();
    observer_ = nullptr;
    paused_ = false;
    letGo_ = false;
}

int VoiceMixer::AddVoices(const std::shared_ptr<StreamAsset>& asset, int copies, VoiceGroup group) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int first = static_cast<int>(voices_.size());
    for (int i = 0; i < copies; ++i) {
        // Growing can move the voices, hence the lock against Mix. Indices stay good until Close,
        // as voices are added at the end: with 3 present, 2 copies get 3 and 4.
        voices_.emplace_back();
        voices_.back().asset = asset;
        voices_.back().group = group;
    }
    return first;
}

bool VoiceMixer::Play(int index, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!specKnown_ || index < 0 || index >= static_cast<int>(voices_.size())) return false;
    Voice& voice = voices_[index];
    voice.active = false;
    if (!voice.source) {
        voice.source = voice.asset->NewSource();
        if (!voice.source) return false;
        const SDL_AudioSpec& in = voice.source->Spec();
        voice.converter = SDL_NewAudioStream(in.format, in.channels, in.freq, spec_.format,
                                             spec_.channels, spec_.freq);
        if (voice.converter == nullptr) {
            // Source and converter exist together: a source left alone would send the next Play to
            // the branch that clears a converter.
            voice.source.reset();
            return false;
        }
    } else {
        if (!voice.source->Rewind()) return false;
        // Drops what is left of the last pass, which would otherwise sound before the new start.
        SDL_AudioStreamClear(voice.converter);
    }
    voice.active = true;
    voice.loop = loop;
    voice.draining = false;
    voice.framesOut = 0;
    return true;
}

void VoiceMixer::Halt(int index) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= 0 && index < static_cast<int>(voices_.size())) voices_[index].active = false;
}

bool VoiceMixer::Playing(int index) {
    std::lock_guard<std::mutex> lock(mutex_);
    return index >= 0 && index < static_cast<int>(voices_.size()) && voices_[index].active;
}

int VoiceMixer::PlayingCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void VoiceMixer::SetVolume(VoiceGroup group, int volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    volumes_[GroupIndex(group)] = std::clamp(volume, 0, SDL_MIX_MAXVOLUME);
}

void VoiceMixer::SetPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
}

void VoiceMixer::SetOutputObserver(std::function<void(const Uint8*, int)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(observer);
}

void VoiceMixer::Mix(void* self, Uint8* stream, int bytes) {
    auto* mixer = static_cast<VoiceMixer*>(self);
    std::memset(stream, 0, static_cast<size_t>(bytes));  // signed 16-bit silence
    std::lock_guard<std::mutex> lock(mixer->mutex_);
    if (mixer->letGo_) return;
    if (!mixer->paused_) {
        for (Voice& voice : mixer->voices_) {
            if (voice.active) {
                mixer->MixVoice(voice, stream, bytes, mixer->volumes_[GroupIndex(voice.group)]);
            }
        }
    }
    if (mixer->observer_) mixer->observer_(stream, bytes);
}

void VoiceMixer::Refill(Voice& voice, int bytes) {
    // A loop that gives nothing even right after its rewind is empty: end it.
    bool rewoundWithoutData = false;
    // `bytes` counts converted output, while Read gives the source's format, so it takes as many
    // reads as needed.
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
        // The end, or a decoding error even in a loop. The converter holds back a few samples for
        // resampling; the flush releases them, and draining stops further reads.
        SDL_AudioStreamFlush(voice.converter);
        voice.draining = true;
    }
}

void VoiceMixer::MixVoice(Voice& voice, Uint8* stream, int bytes, int volume) {
    Refill(voice, bytes);
    if (mixBuffer_.size() < static_cast<size_t>(bytes)) mixBuffer_.resize(bytes);
    // Less than `bytes` comes when the sound ends in this buffer; the rest stays as it was.
    const int got = SDL_AudioStreamGet(voice.converter, mixBuffer_.data(), bytes);
    if (got > 0) {
        SDL_MixAudioFormat(stream, mixBuffer_.data(), spec_.format, got, volume);
        voice.framesOut += static_cast<Uint64>(got) / FrameBytes(spec_);
    }
    // Not before the converter is empty, or the tail would be cut off.
    if (voice.draining && SDL_AudioStreamAvailable(voice.converter) == 0) voice.active = false;
}

void VoiceMixer::CatchUp(double ms) {
    if (ms <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!specKnown_) return;
    const auto frames = static_cast<Uint64>(ms * spec_.freq / 1000.0);
    for (Voice& voice : voices_) {
        if (!voice.active) continue;
        // Output frames in one pass of the sound (exact when its rate is the device's).
        const auto length = static_cast<Uint64>(voice.asset->Seconds() * spec_.freq + 0.5);
        if (voice.loop && length > 0) {
            // Only where the loop is by then matters: at most one pass is read.
            const Uint64 into = voice.framesOut % length;
            // With a length of 1000, framesOut 2300 and 2900 missed frames, into is 300 and target
            // 3200 % 1000 = 200; that lies behind, so 1000 - 300 + 200 = 900 frames are skipped
            // instead of 2900.
            const Uint64 target = (into + frames) % length;
            Skip(voice, target >= into ? target - into : length - into + target);
            voice.framesOut = voice.framesOut - voice.framesOut % length + target;
        } else if (length > 0 && voice.framesOut + frames >= length) {
            voice.active = false;  // it would have ended in the meantime
        } else {
            // A sound of length 0 comes here too, and Skip ends it when nothing comes out.
            Skip(voice, frames);
        }
    }
}

void VoiceMixer::Skip(Voice& voice, Uint64 frames) {
    const int frameBytes = FrameBytes(spec_);
    const int chunk = kReadBytes;
    if (mixBuffer_.size() < static_cast<size_t>(chunk)) mixBuffer_.resize(chunk);
    Uint64 left = frames * static_cast<Uint64>(frameBytes);
    while (left > 0 && voice.active) {
        // 22050 frames of 4 bytes are 88200 bytes: 21 full chunks of 4096 and one of 2184.
        const int want = static_cast<int>(std::min<Uint64>(left, chunk));
        Refill(voice, want);
        const int got = SDL_AudioStreamGet(voice.converter, mixBuffer_.data(), want);
        if (got <= 0) {
            voice.active = false;
            break;
        }
        left -= static_cast<Uint64>(got);
        voice.framesOut += static_cast<Uint64>(got / frameBytes);
    }
}
