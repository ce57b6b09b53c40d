// Sounds: WAV and MP3 decoded whole into SDL_mixer chunks, each with its own
// reserved mixer channels (one per copy) played in turn. Without a sound
// device the dummy driver stands in, so every file is still decoded and
// checked and the game runs silently.
#pragma once

#include <SDL_mixer.h>

#include <string>
#include <vector>

inline constexpr int kMaxSoundCopies = 10;

class AudioSystem {
  public:
    AudioSystem() = default;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem() { Close(); }

    // Opens the sound device, or (forceDummy, or when the device fails) the
    // dummy driver; in the fallback case one line on stderr says why there is
    // no sound. false only when even the dummy driver cannot be opened.
    bool Open(bool forceDummy, std::string& error);
    void Close();
    bool Silent() const { return silent_; }

    // Handle or -1; copies is clamped to 1..kMaxSoundCopies.
    int Load(const std::string& file, int copies);
    // loop: play until stopped. Restarts the next copy in turn.
    bool Play(int sound, bool loop);
    // 0..100 each: looping sounds (the music) and the others (effects).
    void SetVolumes(int music, int effects);
    // Holds every sound where it is while the game is paused.
    void Pause(bool paused);
    // Stops every copy; a bad handle is ignored.
    void Stop(int sound);

  private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        int firstChannel = 0;
        int copies = 1;
        int next = 0;
    };

    bool OpenDevice(std::string& error);

    bool subsystemOpen_ = false;
    bool deviceOpen_ = false;
    bool mixerInit_ = false;
    bool silent_ = false;
    bool dummyHint_ = false;
    std::vector<Sound> sounds_;
    int channelsUsed_ = 0;
    int musicVolume_ = MIX_MAX_VOLUME;
    int effectsVolume_ = MIX_MAX_VOLUME;
};
