// Sounds: WAV and MP3, each with its own voices in the mixer (one per copy)
// played in turn. Short ones are held whole in memory; long ones (the music)
// stream from their files, and loop without a gap. Every file is checked at
// load either way. Without a sound device the dummy driver stands in, so the
// game runs silently.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/sdl/audio/device_watch.h"
#include "kit/sdl/audio/voice_mixer.h"

inline constexpr int kMaxSoundCopies = 10;
// Sounds at least this long stream instead of being decoded whole.
inline constexpr double kStreamFromSeconds = 8.0;

class AudioSystem {
  public:
    AudioSystem() = default;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem() { Close(); }

    // Opens the sound device, or (forceDummy, or when the device fails) the
    // dummy driver; in the fallback case one line on stderr says why there is
    // no sound. false only when even the dummy driver cannot be opened.
    // When the player's driver starts, its device is watched (see DeviceWatch),
    // and when only its device is missing, the driver stays, without a device
    // and silent, until one appears.
    bool Open(bool forceDummy, std::string& error);
    void Close();
    bool Silent() const { return silent_; }

    // Every event the pump takes goes through here (devices added and removed).
    void OnEvent(const SDL_Event& event);
    // Each pump: the timed retry of a lost or missing device.
    void KeepDevice() { watch_.Poll(); }
    const DeviceWatch& Watch() const { return watch_; }
    // Tests: the watch's clock, and an opener that may refuse before the real one runs.
    void SetWatchClockForTests(std::function<double()> nowMs) { watchClock_ = std::move(nowMs); }
    void SetOpenGateForTests(std::function<bool(std::string& why)> gate) {
        openGate_ = std::move(gate);
    }

    // Handle or -1; copies is clamped to 1..kMaxSoundCopies.
    int Load(const std::string& file, int copies);
    // Reads and checks a file before the game loads it (in the start-up's idle
    // time); its Load then takes the result. A file that fails is left to its
    // Load, which fails the same way there.
    void DecodeAhead(const std::string& file);
    // The same for `files`, one after another on a thread of its own (headless,
    // where no calibration leaves idle time). A load of a file the thread is
    // reading waits for it; one it has not begun is read at the load.
    void DecodeAheadInBackground(std::vector<std::string> files);
    // loop: play until stopped. Restarts the next copy in turn.
    bool Play(int sound, bool loop);
    // Holds every sound where it is while the game is paused.
    void Pause(bool paused);
    // Stops every copy; a bad handle is ignored.
    void Stop(int sound);
    // Whether any copy is sounding.
    bool Playing(int sound);
    bool Streamed(int sound) const;
    // How many copies of all sounds are sounding.
    int CopiesPlaying() { return mixer_.PlayingCount(); }
    // The mixer, for tests that listen to its output.
    VoiceMixer& Mixer() { return mixer_; }

    // 0..100 each: the music (the streamed sounds: every long loop) and the effects.
    void SetVolumes(int music, int effects);
    // Sounds loaded from now on stream when at least this long.
    void SetStreamFromSeconds(double seconds) { streamFromSeconds_ = seconds; }

  private:
    struct Sound {
        int firstVoice = 0;
        int copies = 1;
        int next = 0;
        bool streamed = false;
    };

    // A file read and checked: its samples (streamed, or whole in memory), or
    // nothing when it fails.
    struct Decoded {
        std::shared_ptr<StreamAsset> asset;
        bool streamed = false;
        bool Ok() const { return asset != nullptr; }
    };

    bool OpenDevice(int chunkBytes, std::string& error);
    // The player's driver and its default device; false with the reason.
    bool OpenPlayersDevice(std::string& why);
    void StartWatch(DeviceWatch::State state);
    // The watch's opener: the default device of the player's driver, not yet playing.
    bool Reopen(std::string& why);
    Decoded Decode(const std::string& file) const;
    // Ahead of time: keeps `decoded` for its file's load, or frees it.
    void KeepAhead(const std::string& file, Decoded decoded);
    static int DecodeQueuedOnThread(void* self);
    void DecodeQueued();
    void StopBackground();

    bool subsystemOpen_ = false;
    bool deviceOpen_ = false;
    bool silent_ = false;
    bool dummyHint_ = false;
    std::vector<Sound> sounds_;
    // Decoded before asked, by file; the background thread's queue and the
    // file it is reading. All under aheadMutex_.
    std::map<std::string, Decoded> ahead_;
    std::deque<std::string> backgroundQueue_;
    std::string backgroundBusy_;
    std::mutex aheadMutex_;
    std::condition_variable aheadReady_;
    // SDL's thread, so that SDL frees what it kept for it (its error text) when it ends.
    SDL_Thread* background_ = nullptr;
    VoiceMixer mixer_;
    DeviceWatch watch_;
    std::function<double()> watchClock_;
    std::function<bool(std::string& why)> openGate_;
    double streamFromSeconds_ = kStreamFromSeconds;
};
