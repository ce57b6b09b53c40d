/*
 * Encoded journal chunks reach the part file through a queue that the constructor opens with a
 * start job. AfterIteration adds answers when the interval has passed, and WriteFront takes jobs
 * in order, on the worker thread or, without threads, on the caller's. The mutex guards the queue,
 * the flags and the error text, but is released while a job is encoded and written. Stop lets the
 * queue empty and the file close before the destructor or Discard may remove it.
 */
#include "kit/journal/part_writer.h"

#include <chrono>
#include <filesystem>
#include <string_view>
#include <utility>

#include "kit/sys/part_file.h"
#include "kit/sys/utf8_path.h"

std::int64_t PartWriter::SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

PartWriter::PartWriter(std::string path, const JournalHeader& header, Clock now,
                       std::int64_t everyMs)
    : path_(std::move(path)), now_(std::move(now)), everyMs_(everyMs), lastChunkMs_(now_()) {
    Job start;
    start.start = true;
    start.header = header;
    queue_.push_back(std::move(start));
#ifdef TRISHOT_NO_THREADS
    WriteQueued();
#else
    thread_ = std::thread([this] { Work(); });
#endif
}

PartWriter::~PartWriter() {
    Stop();
    std::error_code ignored;
    if (!anyChunk_ && created_) std::filesystem::remove(Utf8Path(path_), ignored);
}

// With everyMs_ at 1000 and the last chunk at 5000, a call at 5990 returns early and one at 6004
// queues a chunk; the next is due from 7004.
void PartWriter::AfterIteration(JournalRecorder& recorder, std::uint64_t iterations,
                                const RunSummary& now, std::int64_t bestScore) {
    const std::int64_t ms = now_();
    if (ms - lastChunkMs_ < everyMs_ || stopping_) return;
    lastChunkMs_ = ms;
    Job job;
    job.chunk.iterations = iterations;
    job.chunk.summary = now;
    job.chunk.bestScore = bestScore;
    job.chunk.answers = recorder.TakeNewAnswers();
    anyChunk_ = true;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
    }
#ifdef TRISHOT_NO_THREADS
    WriteQueued();
#else
    wake_.notify_one();
#endif
}

void PartWriter::Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: WriteFront pops a job before writing it, and busy_ covers that
    // gap.
    drained_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void PartWriter::Discard() {
    Stop();
    std::error_code ignored;
    if (created_) std::filesystem::remove(Utf8Path(path_), ignored);
    anyChunk_ = false;
}

std::string PartWriter::Error() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

void PartWriter::Stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A second call returns here, so the thread is joined once even when Discard runs before
        // the destructor.
        if (stopping_) return;
        stopping_ = true;
    }
#ifdef TRISHOT_NO_THREADS
    WriteQueued();
    file_.Close();
#else
    wake_.notify_one();
    thread_.join();
#endif
}

void PartWriter::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Stopping alone does not end the loop; jobs still queued are written first.
        if (queue_.empty()) break;  // stopping, with everything written
        WriteFront(lock);
    }
    file_.Close();
    drained_.notify_all();
}

void PartWriter::WriteQueued() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty()) WriteFront(lock);
}

void PartWriter::WriteFront(std::unique_lock<std::mutex>& lock) {
    Job job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    // Encoded here, off the frame; after a failure the rest is dropped.
    std::string error;
    if (!failed_) {
        const std::vector<std::uint8_t> bytes =
            job.start ? EncodePartStart(job.header) : EncodePartChunk(job.chunk);
        const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Only the start job creates the file, and a failed Create skips the Append. Once failed_
        // is set, later jobs are popped but not written, so Drain and Stop still finish.
        failed_ = (job.start && !file_.Create(path_, error)) || !file_.Append(view, error);
    }
    lock.lock();
    // Stays true after the file is closed, since removal happens after Stop.
    created_ = created_ || file_.IsOpen();
    busy_ = false;
    if (failed_ && error_.empty()) error_ = error.empty() ? "not written" : error;
    if (queue_.empty()) drained_.notify_all();
}
