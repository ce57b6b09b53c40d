#include "kit/sdl/audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "kit/sdl/audio/quiet_alsa.h"
#include "kit/sdl/audio/sound_file_check.h"

namespace {

constexpr int kFrames = 1024;
// The dummy driver's thread sleeps a whole buffer between mixes, and closing
// the device waits for it to wake and then two buffers more: a small buffer
// lets a headless run end at once (about 5 ms rather than 70). Nothing is
// heard, so its size changes nothing else.
constexpr int kDummyFrames = 128;

}  // namespace

bool AudioSystem::OpenDevice(int frames, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    subsystemOpen_ = true;
    if (!mixer_.Open(frames, error)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemOpen_ = false;
        return false;
    }
    deviceOpen_ = true;
    return true;
}

bool AudioSystem::Open(bool forceDummy, std::string& error) {
    // A WAV whose data is shorter than its header says is refused, not played short.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    if (!forceDummy) {
        std::string why;
        if (OpenPlayersDevice(why)) return true;
        std::fprintf(stderr, "trishot: no sound device (%s); running without sound\n", why.c_str());
        // The player's driver is there but no device: it stays, without one
        // (trying it again costs nothing), and the device that appears is taken.
        if (subsystemOpen_) {
            mixer_.OpenWithoutDevice(kFrames);
            deviceOpen_ = true;
            silent_ = true;
            StartWatch(DeviceWatch::State::kNone);
            return true;
        }
    }
    // The dummy driver plays into nothing in real time; sounds still load
    // through it, so a broken file fails as it would with sound.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    dummyHint_ = true;
    silent_ = true;
#ifdef TRISHOT_NO_THREADS
    // The dummy driver plays on a thread of its own. Without threads the mixer
    // has no device at all; the sounds load and are checked all the same.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start the dummy sound driver: ") + SDL_GetError();
        return false;
    }
    subsystemOpen_ = true;
    mixer_.OpenWithoutDevice(kDummyFrames);
    deviceOpen_ = true;
    return true;
#endif
    if (!OpenDevice(kDummyFrames, error)) {
        error = "cannot open even the dummy sound driver: " + error;
        return false;
    }
    return true;
}

bool AudioSystem::OpenPlayersDevice(std::string& why) {
    const QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    subsystemOpen_ = true;
    if ((openGate_ && !openGate_(why)) || !mixer_.Open(kFrames, why)) return false;
    deviceOpen_ = true;
    StartWatch(DeviceWatch::State::kPlaying);
    return true;
}

void AudioSystem::StartWatch(DeviceWatch::State state) {
    DeviceActions actions;
    actions.nowMs =
        watchClock_ ? watchClock_ : [] { return static_cast<double>(SDL_GetTicks64()); };
    actions.open = [this](std::string& why) { return Reopen(why); };
    actions.close = [this] { mixer_.LetGoOfDevice(); };
    actions.resume = [this](double missedMs) {
        mixer_.CatchUp(missedMs);
        mixer_.StartDevice();
    };
    actions.say = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    watch_.Start(std::move(actions), state);
}

bool AudioSystem::Reopen(std::string& why) {
    if (openGate_ && !openGate_(why)) return false;
    const QuietAlsa quiet;
    if (!mixer_.OpenDevice(kFrames, why, false)) return false;
    silent_ = false;
    return true;
}

void AudioSystem::OnEvent(const SDL_Event& event) {
    if (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0 &&
        event.adevice.which == mixer_.DeviceId() && mixer_.DeviceId() != 0) {
        watch_.DeviceRemoved();
    } else if (event.type == SDL_AUDIODEVICEADDED && event.adevice.iscapture == 0) {
        watch_.DeviceAdded();
    }
}

void AudioSystem::Close() {
    watch_.Stop();
    StopBackground();
    mixer_.Close();
    sounds_.clear();
    ahead_.clear();
    deviceOpen_ = false;
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemOpen_ = false;
    if (dummyHint_) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    dummyHint_ = false;
    silent_ = false;
}

AudioSystem::Decoded AudioSystem::Decode(const std::string& file) const {
    Decoded decoded;
    if (SoundFileIsCutShort(file)) return decoded;
    std::shared_ptr<StreamAsset> asset;
    const SoundFileKind kind = SniffSoundFile(file);
    switch (kind) {
        case SoundFileKind::Mp3:
            asset = OpenMp3Asset(file);
            break;
        case SoundFileKind::Wav:
            asset = OpenWavAsset(file);  // its samples are in memory already
            break;
        default:
            return decoded;  // missing, or a kind the game does not play
    }
    if (!asset) return decoded;
    decoded.streamed = asset->Seconds() >= streamFromSeconds_;
    // A short MP3 is decoded whole at load, so playing it decodes nothing.
    if (!decoded.streamed && kind == SoundFileKind::Mp3) {
        asset = DecodeWhole(*asset);
    }
    decoded.asset = std::move(asset);
    return decoded;
}

void AudioSystem::KeepAhead(const std::string& file, Decoded decoded) {
    const std::lock_guard<std::mutex> lock(aheadMutex_);
    if (decoded.Ok() && ahead_.count(file) == 0) {
        ahead_.emplace(file, std::move(decoded));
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
            backgroundBusy_ = file;
        }
        Decoded decoded = Decode(file);
        KeepAhead(file, std::move(decoded));
        {
            const std::lock_guard<std::mutex> lock(aheadMutex_);
            backgroundBusy_.clear();
        }
        aheadReady_.notify_all();
    }
}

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
    if (!found) decoded = Decode(file);
    if (!decoded.Ok()) return -1;
    Sound sound;
    sound.copies = std::clamp(copies, 1, kMaxSoundCopies);
    sound.streamed = decoded.streamed;
    // Every copy owns a voice nobody else plays on.
    sound.firstVoice = mixer_.AddVoices(decoded.asset, sound.copies,
                                        decoded.streamed ? VoiceGroup::Music : VoiceGroup::Effects);
    sounds_.push_back(sound);
    return static_cast<int>(sounds_.size()) - 1;
}

bool AudioSystem::Play(int sound, bool loop) {
    if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return false;
    Sound& s = sounds_[sound];
    const int copy = s.firstVoice + s.next;
    s.next = (s.next + 1) % s.copies;
    // Playing on a busy voice restarts it from the beginning.
    return mixer_.Play(copy, loop);
}

void AudioSystem::Stop(int sound) {
    if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return;
    const Sound& s = sounds_[sound];
    for (int i = 0; i < s.copies; ++i) mixer_.Halt(s.firstVoice + i);
}

bool AudioSystem::Playing(int sound) {
    if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return false;
    const Sound& s = sounds_[sound];
    for (int i = 0; i < s.copies; ++i) {
        if (mixer_.Playing(s.firstVoice + i)) return true;
    }
    return false;
}

bool AudioSystem::Streamed(int sound) const {
    return sound >= 0 && sound < static_cast<int>(sounds_.size()) && sounds_[sound].streamed;
}

void AudioSystem::SetVolumes(int music, int effects) {
    mixer_.SetVolume(VoiceGroup::Music, std::clamp(music, 0, 100) * SDL_MIX_MAXVOLUME / 100);
    mixer_.SetVolume(VoiceGroup::Effects, std::clamp(effects, 0, 100) * SDL_MIX_MAXVOLUME / 100);
}

void AudioSystem::Pause(bool paused) {
    if (deviceOpen_) mixer_.SetPaused(paused);
    watch_.SetPaused(paused);
}
