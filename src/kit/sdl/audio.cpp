/*
 * Plays sound files by two routes: long MP3 and WAV files stream through streams_, and the rest
 * become SDL_mixer chunks on reserved channels. Decode picks the route, either inside Load or
 * earlier through DecodeAhead or the background thread, which leave their results in ahead_ for
 * Load to take. aheadMutex_ guards ahead_, the queue and the name of the file being read. The
 * handle Load returns is an index into sounds_, so it holds until Close. Open has to come first,
 * since nothing is loaded or decoded ahead without an open device.
 */
#include "kit/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "kit/sdl/quiet_alsa.h"
#include "kit/sdl/sound_file_check.h"

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// SDL_mixer counts this in sample frames, so 1024 at 44100 Hz is about 23 ms of sound for each
// mix.
constexpr int kChunkBytes = 1024;
// The dummy driver's thread sleeps a whole buffer between mixes, and closing
// the device waits for it to wake and then two buffers more: a small buffer
// lets a headless run end at once (about 5 ms rather than 70). Nothing is
// heard, so its size changes nothing else.
constexpr int kDummyChunkBytes = 128;

}  // namespace

bool AudioSystem::OpenDevice(int chunkBytes, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    subsystemOpen_ = true;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, chunkBytes) != 0) {
        error = Mix_GetError();
        // SDL picks its driver when the subsystem starts, so it is shut down here to let Open's
        // second try start it again with the dummy driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemOpen_ = false;
        return false;
    }
    deviceOpen_ = true;
    if (!streams_.Start()) {
        error = "cannot stream long sounds";
        return false;
    }
    return true;
}

bool AudioSystem::Open(bool forceDummy, std::string& error) {
    // A WAV whose data is shorter than its header says is refused, not played short.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    // Opening goes on without MP3 support; the flag only tells Close whether to call Mix_Quit.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0) mixerInit_ = true;
    if (!forceDummy) {
        std::string why;
        bool opened = false;
        {
            QuietAlsa quiet;
            opened = OpenDevice(kChunkBytes, why);
        }
        if (opened) return true;
        std::fprintf(stderr, "trishot: no sound device (%s); running without sound\n", why.c_str());
    }
    // The dummy driver plays into nothing in real time; chunks still load
    // through it, so a broken file fails as it would with sound.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // Remembered so that Close resets the hint; otherwise a later Open would get the dummy driver
    // again.
    dummyHint_ = true;
    silent_ = true;
    if (!OpenDevice(kDummyChunkBytes, error)) {
        error = "cannot open even the dummy sound driver: " + error;
        return false;
    }
    return true;
}

// The order matters: the background thread ends first, because it may still be decoding for the
// open device and adding to ahead_. Channels are halted before their chunks are freed, and chunks
// are freed before the mixer closes. Streamed sounds have a null chunk, which Mix_FreeChunk
// ignores.
void AudioSystem::Close() {
    StopBackground();
    streams_.Stop();
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        for (Sound& sound : sounds_) Mix_FreeChunk(sound.chunk);
        for (auto& [file, decoded] : ahead_) Mix_FreeChunk(decoded.chunk);
        Mix_CloseAudio();
    }
    sounds_.clear();
    ahead_.clear();
    channelsUsed_ = 0;
    deviceOpen_ = false;
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemOpen_ = false;
    if (mixerInit_) Mix_Quit();
    mixerInit_ = false;
    if (dummyHint_) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    dummyHint_ = false;
    silent_ = false;
}

// A null result has two meanings, told apart by broken: true when an MP3 or WAV could not be
// opened, false when the file is of another kind or shorter than streamFromSeconds_ and should
// become a chunk.
std::shared_ptr<StreamAsset> AudioSystem::OpenLong(const std::string& file, bool& broken) const {
    broken = false;
    std::shared_ptr<StreamAsset> asset;
    switch (SniffSoundFile(file)) {
        case SoundFileKind::Mp3:
            asset = OpenMp3Asset(file);
            break;
        case SoundFileKind::Wav:
            asset = OpenWavAsset(file);
            break;
        default:
            return nullptr;  // left to SDL_mixer, as any other file
    }
    broken = asset == nullptr;
    if (asset && asset->Seconds() < streamFromSeconds_) asset.reset();
    return asset;
}

AudioSystem::Decoded AudioSystem::Decode(const std::string& file) const {
    Decoded decoded;
    if (SoundFileIsCutShort(file)) return decoded;
    bool broken = false;
    decoded.asset = OpenLong(file, broken);
    if (broken || decoded.asset) return decoded;
    // The file is opened and closed here: SDL_mixer 2.6 does not close it
    // itself when the contents are not a sound it knows.
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    if (source == nullptr) return decoded;
    // The samples are converted to the open device's format, so this needs the device. The 0
    // leaves closing the source to the next line.
    decoded.chunk = Mix_LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    return decoded;
}

void AudioSystem::Free(Decoded& decoded) {
    Mix_FreeChunk(decoded.chunk);
    decoded = Decoded{};
}

// Takes over decoded. Two threads can decode the same file at once, as no lock is held meanwhile;
// the first result stays and a later one is freed, as is a failed one.
void AudioSystem::KeepAhead(const std::string& file, Decoded decoded) {
    const std::lock_guard<std::mutex> lock(aheadMutex_);
    if (decoded.Ok() && ahead_.count(file) == 0) {
        ahead_.emplace(file, std::move(decoded));
    } else {
        Free(decoded);
    }
}

void AudioSystem::DecodeAhead(const std::string& file) {
    if (!deviceOpen_) return;
    {
        const std::lock_guard<std::mutex> lock(aheadMutex_);
        if (ahead_.count(file) != 0) return;
    }
    KeepAhead(file, Decode(file));
}

void AudioSystem::DecodeAheadInBackground(std::vector<std::string> files) {
    // background_ stays set after the thread has finished its queue, so a second call before Close
    // does nothing.
    if (!deviceOpen_ || background_ != nullptr || files.empty()) return;
    {
        const std::lock_guard<std::mutex> lock(aheadMutex_);
        backgroundQueue_.assign(files.begin(), files.end());
    }
    background_ = SDL_CreateThread(&AudioSystem::DecodeQueuedOnThread, "sound reader", this);
    if (background_ == nullptr) {
        // No thread: each load reads its file itself, as without one.
        const std::lock_guard<std::mutex> lock(aheadMutex_);
        backgroundQueue_.clear();
    }
}

int AudioSystem::DecodeQueuedOnThread(void* self) {
    static_cast<AudioSystem*>(self)->DecodeQueued();
    return 0;
}

void AudioSystem::DecodeQueued() {
    for (;;) {
        std::string file;
        {
            const std::lock_guard<std::mutex> lock(aheadMutex_);
            if (backgroundQueue_.empty()) return;
            file = std::move(backgroundQueue_.front());
            backgroundQueue_.pop_front();
            // Set under the same lock that takes the file off the queue, so Load finds it either
            // queued or being read.
            backgroundBusy_ = file;
        }
        Decoded decoded = Decode(file);
        KeepAhead(file, std::move(decoded));
        {
            const std::lock_guard<std::mutex> lock(aheadMutex_);
            // Cleared only after KeepAhead, so a Load that was waiting finds the result already in
            // ahead_.
            backgroundBusy_.clear();
        }
        aheadReady_.notify_all();
    }
}

// Emptying the queue makes the thread return after the file it is on, so the wait lasts for one
// decode at most.
void AudioSystem::StopBackground() {
    {
        const std::lock_guard<std::mutex> lock(aheadMutex_);
        backgroundQueue_.clear();
    }
    if (background_ != nullptr) SDL_WaitThread(background_, nullptr);
    background_ = nullptr;
}

int AudioSystem::Load(const std::string& file, int copies) {
    if (!deviceOpen_) return -1;
    Decoded decoded;
    bool found = false;
    {
        std::unique_lock<std::mutex> lock(aheadMutex_);
        // Not begun by the background thread: read here; being read: waited for.
        std::erase(backgroundQueue_, file);
        aheadReady_.wait(lock, [&] { return backgroundBusy_ != file; });
        if (const auto made = ahead_.find(file); made != ahead_.end()) {
            decoded = std::move(made->second);
            ahead_.erase(made);
            found = true;
        }
    }
    // Also reached when the background read failed: the file is read again and fails here.
    if (!found) decoded = Decode(file);
    if (!decoded.Ok()) return -1;
    Sound sound;
    sound.copies = std::clamp(copies, 1, kMaxSoundCopies);
    if (decoded.asset) {
        // Here firstChannel is a voice number in streams_, not a mixer channel; a null chunk marks
        // the difference for the methods below.
        sound.firstChannel = streams_.AddVoices(decoded.asset, sound.copies);
        sounds_.push_back(sound);
        return static_cast<int>(sounds_.size()) - 1;
    }
    sound.chunk = decoded.chunk;
    // With 3 copies and then 2, the first sound gets channels 0 to 2 and the second 3 and 4.
    sound.firstChannel = channelsUsed_;
    // Every copy owns a channel nobody else plays on.
    channelsUsed_ += sound.copies;
    Mix_AllocateChannels(channelsUsed_);
    Mix_ReserveChannels(channelsUsed_);
    // New channels start at full volume, so the current setting is applied to them.
    for (int i = 0; i < sound.copies; ++i) Mix_Volume(sound.firstChannel + i, effectsVolume_);
    sounds_.push_back(sound);
    return static_cast<int>(sounds_.size()) - 1;
}

bool AudioSystem::Play(int sound, bool loop) {
    if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return false;
    Sound& s = sounds_[sound];
    const int copy = s.firstChannel + s.next;
    // With 3 copies the turns go 0, 1, 2, 0, whether or not a copy is still sounding.
    s.next = (s.next + 1) % s.copies;
    if (s.chunk == nullptr) return streams_.Play(copy, loop);
    // Playing on a busy channel restarts it from the beginning.
    return Mix_PlayChannel(copy, s.chunk, loop ? -1 : 0) == copy;
}

void AudioSystem::Stop(int sound) {
    if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return;
    const Sound& s = sounds_[sound];
    for (int i = 0; i < s.copies; ++i) {
        if (s.chunk == nullptr) {
            streams_.Halt(s.firstChannel + i);
        } else {
            Mix_HaltChannel(s.firstChannel + i);
        }
    }
}

bool AudioSystem::Playing(int sound) {
    if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return false;
    const Sound& s = sounds_[sound];
    for (int i = 0; i < s.copies; ++i) {
        const int copy = s.firstChannel + i;
        if (s.chunk == nullptr ? streams_.Playing(copy) : Mix_Playing(copy) != 0) return true;
    }
    return false;
}

bool AudioSystem::Streamed(int sound) const {
    return sound >= 0 && sound < static_cast<int>(sounds_.size()) &&
           sounds_[sound].chunk == nullptr;
}

void AudioSystem::SetVolumes(int music, int effects) {
    // Scales 0..100 to the mixer's 0..128 in whole numbers: 50 gives 64, 33 gives 42, and 150 is
    // clamped first and gives 128.
    musicVolume_ = std::clamp(music, 0, 100) * MIX_MAX_VOLUME / 100;
    effectsVolume_ = std::clamp(effects, 0, 100) * MIX_MAX_VOLUME / 100;
    streams_.SetVolume(musicVolume_);
    for (int channel = 0; channel < channelsUsed_; ++channel) Mix_Volume(channel, effectsVolume_);
}

void AudioSystem::Pause(bool paused) {
    if (!deviceOpen_) return;
    if (paused) {
        Mix_Pause(-1);
        streams_.SetPaused(true);
    } else {
        Mix_Resume(-1);
        streams_.SetPaused(false);
    }
}
