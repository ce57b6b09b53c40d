// Plays long sounds from their streams, mixed into the output through
// SDL_mixer's music hook. Each voice is one copy of a sound, like a reserved
// mixer channel: playing it restarts it from the start, a loop goes on until
// it is stopped, and the loop meets its start without a gap because the
// samples keep flowing through one converter.
#pragma once

#include <SDL.h>

#include <memory>
#include <mutex>
#include <vector>

#include "kit/sdl/stream_source.h"

class StreamMixer {
  public:
    StreamMixer() = default;
    StreamMixer(const StreamMixer&) = delete;
    StreamMixer& operator=(const StreamMixer&) = delete;
    ~StreamMixer() { Stop(); }

    // Hooks into the opened mixer; false when its output format is unknown.
    bool Start();
    // Unhooks and forgets every voice.
    void Stop();

    // `copies` voices of `asset`; the index of the first.
    int AddVoices(const std::shared_ptr<StreamAsset>& asset, int copies);
    // From the start; false when the asset cannot be read now.
    bool Play(int voice, bool loop);
    void Halt(int voice);
    bool Playing(int voice);
    // 0 (silent) to SDL_MIX_MAXVOLUME, for every voice.
    void SetVolume(int volume);
    // While paused every voice holds where it is and nothing is mixed in.
    void SetPaused(bool paused);

  private:
    struct Voice {
        std::shared_ptr<StreamAsset> asset;
        std::unique_ptr<StreamSource> source;
        SDL_AudioStream* converter = nullptr;
        bool active = false;
        bool loop = false;
        bool draining = false;
    };

    static void Mix(void* self, Uint8* stream, int bytes);
    void MixVoice(Voice& voice, Uint8* stream, int bytes);
    void Refill(Voice& voice, int bytes);

    std::mutex mutex_;  // between the game's calls and the audio thread
    bool started_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    int volume_ = SDL_MIX_MAXVOLUME;
    bool paused_ = false;
    std::vector<Voice> voices_;
    std::vector<Uint8> readBuffer_;
    std::vector<Uint8> mixBuffer_;
};
