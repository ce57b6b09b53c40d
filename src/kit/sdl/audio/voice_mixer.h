// The game's sound output: one SDL audio device, and voices mixed into it.
// Each voice is one copy of a sound, like a reserved mixer channel: playing it
// restarts it from the start, a loop goes on until it is stopped, and the loop
// meets its start without a gap because the samples keep flowing through one
// converter. Voices belong to a group (music or effects) with its own volume.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/sdl/audio/stream_source.h"

enum class VoiceGroup { Music, Effects };

class VoiceMixer {
  public:
    VoiceMixer() = default;
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;
    ~VoiceMixer() { Close(); }

    // Opens the audio subsystem's current driver at 44.1 kHz, 16-bit stereo,
    // mixing `frames` sample frames at a time, and starts playing silence.
    bool Open(int frames, std::string& error) { return OpenDevice(frames, error, true); }
    // Closes the device and forgets every voice.
    void Close();
    bool IsOpen() const { return device_ != 0; }
    SDL_AudioDeviceID DeviceId() const { return device_; }

    // A device that comes and goes under voices that stay: the format is
    // always the same (SDL converts to what the device takes), so the voices
    // and their converters carry over. Without a device the voices answer
    // every call as before, and stand still until CatchUp moves them on.
    bool OpenDevice(int frames, std::string& error, bool start);
    // A lost device: silent and still at once, closed on a thread of its own
    // (SDL's close waits out two buffers, a stall of several frames).
    void LetGoOfDevice();
    // Voices to play before any device is there (one comes later).
    void OpenWithoutDevice(int frames);
    void CloseDevice();
    void StartDevice();
    // Moves every sounding voice on by `ms` of output, as if it had been
    // heard: a loop comes round, a sound that would have ended ends.
    void CatchUp(double ms);
    const SDL_AudioSpec& Spec() const { return spec_; }

    // `copies` voices of `asset`; the index of the first.
    int AddVoices(const std::shared_ptr<StreamAsset>& asset, int copies, VoiceGroup group);
    // From the start; false when the asset cannot be read now.
    bool Play(int voice, bool loop);
    void Halt(int voice);
    bool Playing(int voice);
    // How many voices are sounding.
    int PlayingCount();
    // 0 (silent) to SDL_MIX_MAXVOLUME.
    void SetVolume(VoiceGroup group, int volume);
    // While paused every voice holds where it is and silence is output.
    void SetPaused(bool paused);
    // Sees each mixed buffer on the audio thread (tests listen through it).
    void SetOutputObserver(std::function<void(const Uint8*, int)> observer);

  private:
    struct Voice {
        std::shared_ptr<StreamAsset> asset;
        std::unique_ptr<StreamSource> source;
        SDL_AudioStream* converter = nullptr;
        VoiceGroup group = VoiceGroup::Effects;
        bool active = false;
        bool loop = false;
        bool draining = false;
        Uint64 framesOut = 0;  // output frames since it was last played
    };

    SDL_AudioSpec Wanted(int frames);
    static void Mix(void* self, Uint8* stream, int bytes);
    static int CloseOnThread(void* device);
    void WaitForClosing();
    void MixVoice(Voice& voice, Uint8* stream, int bytes, int volume);
    void Refill(Voice& voice, int bytes);
    void Skip(Voice& voice, Uint64 frames);

    std::mutex mutex_;  // between the game's calls and the audio thread
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool specKnown_ = false;  // a device has been open: voices can be played
    int volumes_[2] = {SDL_MIX_MAXVOLUME, SDL_MIX_MAXVOLUME};
    bool paused_ = false;
    bool letGo_ = false;  // the device being closed: no voice moves for it
    SDL_Thread* closing_ = nullptr;
    std::vector<Voice> voices_;
    std::vector<Uint8> readBuffer_;
    std::vector<Uint8> mixBuffer_;
    std::function<void(const Uint8*, int)> observer_;
};
