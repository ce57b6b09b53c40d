// Grows a recording's part file while the run plays: after an iteration, when
// a chunk is due, what the recorder has new goes to a writer thread, which
// encodes it, appends it to the file and flushes it to the disk. The frame
// only copies what is new; it never waits on the disk. A build without threads
// (the browser's, whose disk is memory) writes it at once instead.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "kit/journal/journal_recorder.h"
#include "kit/journal/recording_part.h"
#include "kit/sys/part_file.h"

// A chunk at least this often while iterations go on (and at most one a frame).
inline constexpr std::int64_t kPartChunkEveryMs = 1000;

class PartWriter {
  public:
    // Milliseconds on a clock that only goes forward.
    using Clock = std::function<std::int64_t()>;
    static std::int64_t SteadyMs();

    // The file `path` is created by the writer thread, with `header`'s start.
    PartWriter(std::string path, const JournalHeader& header, Clock now = SteadyMs,
               std::int64_t everyMs = kPartChunkEveryMs);
    // Writes what is queued and stops. A part with answers stays for the next
    // start to finish; one without any is removed.
    ~PartWriter();
    PartWriter(const PartWriter&) = delete;
    PartWriter& operator=(const PartWriter&) = delete;

    // After iteration `iterations`' flip: queues a chunk when one is due.
    void AfterIteration(JournalRecorder& recorder, std::uint64_t iterations, const RunSummary& now,
                        std::int64_t bestScore);
    // The run's replay is written whole: stops and removes the part file.
    void Discard();
    // Waits until every queued chunk is on the disk (for tests and the end).
    void Drain();

    const std::string& Path() const { return path_; }
    // The first failure to create or write the file ("" while none).
    std::string Error() const;

  private:
    struct Job {
        bool start = false;
        JournalHeader header;
        PartChunk chunk;
    };
    void Work();
    void Stop();
    // Writes the first queued job, the lock released meanwhile.
    void WriteFront(std::unique_lock<std::mutex>& lock);
    // Without threads (a browser build): every queued job, on the caller's thread.
    void WriteQueued();

    std::string path_;
    Clock now_;
    std::int64_t everyMs_;
    std::int64_t lastChunkMs_;
    bool anyChunk_ = false;
    // The writer thread made the file: only then is it this writer's to remove.
    bool created_ = false;
    // The writer's own (its thread's, where it has one).
    PartFile file_;
    bool failed_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<Job> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::string error_;
    std::thread thread_;
};
