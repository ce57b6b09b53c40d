/*
 * Reads a folder's pictures ahead on worker threads and hands the results over. Start lists the
 * folder and queues its pictures; each worker claims a file under the mutex, decodes it with the
 * mutex released and marks it Ready. Take and TakeAnyReady move finished pictures out, and Take
 * reads the file itself when there is nothing to hand over. The mutex guards the queue, the
 * entries and both positions while workers run, so Stop joins them before it clears anything.
 */
#include "kit/sdl/pictures/media_preloader.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return ext;
}

bool IsPicture(const fs::path& path) {
    const std::string ext = LowerExtension(path);
    return ext == ".png" || ext == ".bmp";
}

bool IsSound(const fs::path& path) {
    const std::string ext = LowerExtension(path);
    return ext == ".wav" || ext == ".mp3";
}

}  // namespace

void MediaPreloader::Start(const std::string& dir, int threads, bool putOff) {
    // Ends an earlier run, so the queue and entries filled below start empty.
    Stop();
    std::vector<std::pair<std::uintmax_t, std::string>> files;
    std::vector<std::string> sounds;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        if (!it->is_regular_file(statError)) continue;
        if (IsSound(it->path())) sounds.push_back(it->path().string());
        if (!IsPicture(it->path())) continue;
        // A size that cannot be read comes back as the largest value, which puts that file at the
        // front.
        files.emplace_back(it->file_size(statError), it->path().string());
    }
    // The largest first: the small ones fill in at the end on every thread.
    std::sort(files.begin(), files.end(), std::greater<>());
    std::lock_guard<std::mutex> lock(mutex_);
    sounds_ = std::move(sounds);
    stopping_ = false;
    putOff_ = putOff;
    next_ = 0;
    firstUntaken_ = 0;
    for (const auto& [bytes, file] : files) {
        queue_.push_back(file);
        entries_[file] = Entry{};
    }
    if (queue_.empty()) return;
    for (int i = 0; i < threads; ++i) {
        SDL_Thread* worker = SDL_CreateThread(&MediaPreloader::Work, "media preloader", this);
        // A thread that fails to start is left out. With no workers at all the entries stay Queued
        // and Take reads them itself.
        if (worker != nullptr) workers_.push_back(worker);
    }
}

void MediaPreloader::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // Joined without the mutex: a worker needs it to store its last picture, so holding it here
    // would deadlock.
    for (SDL_Thread* worker : workers_) SDL_WaitThread(worker, nullptr);
    workers_.clear();
    entries_.clear();
    queue_.clear();
    sounds_.clear();
    next_ = 0;
    firstUntaken_ = 0;
}

int MediaPreloader::Work(void* self) {
    static_cast<MediaPreloader*>(self)->DecodeQueued();
    return 0;
}

void MediaPreloader::DecodeQueued() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_ && next_ < queue_.size()) {
        const std::string file = queue_[next_++];
        // The reference stays good while the mutex is released, because map nodes do not move and
        // Stop clears the map only after the join.
        Entry& entry = entries_[file];
        if (entry.state != State::Queued) continue;  // the game took it first
        entry.state = State::Decoding;
        const bool putOff = putOff_;
        lock.unlock();
        LoadedPicture picture = LoadedPicture::FromFile(file, putOff);
        lock.lock();
        entry.picture = std::move(picture);
        entry.state = State::Ready;
        // One condition serves all entries, so every waiter wakes and checks its own.
        ready_.notify_all();
    }
}

LoadedPicture MediaPreloader::Take(const std::string& file, bool putOff) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto found = entries_.find(file);
    if (found == entries_.end()) {
        lock.unlock();
        return LoadedPicture::FromFile(file, putOff);
    }
    Entry& entry = found->second;
    // Only Decoding is worth waiting for; a Queued file is read here sooner than a worker might
    // reach it.
    ready_.wait(lock, [&] { return entry.state != State::Decoding; });
    // Read either way it serves: a checked picture decodes when its pixels are taken.
    if (entry.state == State::Ready && entry.picture) {
        entry.state = State::Taken;
        return std::move(entry.picture);
    }
    // Not begun, already taken once, or failed: read it as a plain load does.
    entry.state = State::Taken;
    entry.picture = LoadedPicture();
    lock.unlock();
    return LoadedPicture::FromFile(file, putOff);
}

bool MediaPreloader::TakeAnyReady(std::string& file, LoadedPicture& picture) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The workers finish in about queue order, so the scan starts where the
    // last one ended.
    while (firstUntaken_ < next_) {
        const std::string& queued = queue_[firstUntaken_];
        Entry& entry = entries_[queued];
        // Stops at the first unfinished file even if later ones are ready: with A Decoding and B
        // Ready, B waits for A.
        if (entry.state == State::Decoding || entry.state == State::Queued) break;
        ++firstUntaken_;
        if (entry.state == State::Ready && entry.picture) {
            file = queued;
            picture = std::move(entry.picture);
            entry.state = State::Taken;
            return true;
        }
    }
    return false;
}

bool MediaPreloader::NextSound(std::string& file) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (sounds_.empty()) return false;
    // Taken from the back, so the sounds come in the reverse of the listing order.
    file = std::move(sounds_.back());
    sounds_.pop_back();
    return true;
}
