// Reads the pictures of the media folder on worker threads while the kit
// starts up (in a window, during the speed calibration's flips), so that when
// the game asks for a file it is ready: decoded, or only checked when decoding
// is put off (headless). The game gets exactly what a plain load gives: a file
// that was not read ahead, or whose reading failed, is simply read again at
// the game's call, and fails there.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "kit/sdl/pictures/loaded_picture.h"

class MediaPreloader {
  public:
    MediaPreloader() = default;
    MediaPreloader(const MediaPreloader&) = delete;
    MediaPreloader& operator=(const MediaPreloader&) = delete;
    ~MediaPreloader() { Stop(); }

    // Starts reading every PNG and BMP file directly in `dir` (nothing when
    // it cannot be listed) on `threads` workers, as LoadedPicture::FromFile
    // with `putOff` does.
    void Start(const std::string& dir, int threads, bool putOff = false);
    // Waits for the workers and frees what the game never took.
    void Stop();

    // `file` as LoadedPicture::FromFile gives it (read ahead as Start said, or
    // here with `putOff`), waiting for a worker that is busy with it; read here
    // and now when no worker has begun it or it was never listed.
    LoadedPicture Take(const std::string& file, bool putOff = false);
    // Any picture read and not yet taken, with its file, for making ahead of
    // the game's call; false when none is ready now. It counts as taken.
    bool TakeAnyReady(std::string& file, LoadedPicture& picture);
    // The sound files (WAV, MP3) of the folder, one at a time, each once: the
    // kit reads them in the start-up's idle time. false when none is left.
    bool NextSound(std::string& file);

  private:
    enum class State { Queued, Decoding, Ready, Taken };
    struct Entry {
        State state = State::Queued;
        LoadedPicture picture;
    };

    static int Work(void* self);
    void DecodeQueued();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> queue_;  // in the order the workers take them
    std::vector<std::string> sounds_;
    size_t next_ = 0;
    size_t firstUntaken_ = 0;  // queue_ before it: each taken or failed
    bool stopping_ = false;
    bool putOff_ = false;
    // SDL's threads, so that SDL frees what each kept for itself (its error text) when it ends.
    std::vector<SDL_Thread*> workers_;
};
