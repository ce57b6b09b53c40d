// The server's side of verification: worker processes (`trishot-scores
// verifier`), each fed by a thread of its own that claims the oldest queued
// run, sends it, and writes back what the worker found. A worker that dies is
// started again; the run it held goes back to the queue, unless it died of
// its CPU-time limit or has now stopped a worker `maxAttempts` times (then it
// is refused); a run that takes longer than the wall-clock limit is refused
// and its worker replaced.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "scores/settings/board_settings.h"
#include "scores/store/run_store.h"

struct PoolSettings {
    std::string program;  // this program, run as `program verifier ...`
    std::vector<std::string> mediaDirs;
    int workers = 1;
    int cpuSeconds = 10;
    int memoryMib = 512;
    int wallSeconds = 60;
    int leaseSeconds = 300;
    // Before every worker id: the machine's name where verifiers of many
    // machines share one queue, so their claims are told apart in the logs.
    std::string workerPrefix;
    int storeRetryMs = 1000;  // the wait while the database cannot be reached
    int maxAttempts = 3;
    std::int64_t maxFileBytes = 1 << 20;
};

PoolSettings PoolSettingsFrom(const BoardSettings& board, std::string program,
                              std::vector<std::string> mediaDirs);

class VerifierPool {
  public:
    VerifierPool(RunStore& store, PoolSettings settings, std::ostream& log);
    ~VerifierPool();

    void Start();
    // A run was queued: an idle worker looks now rather than at its next poll.
    void Wake();
    void Stop();

  private:
    void Serve(int index);

    RunStore& store_;
    PoolSettings settings_;
    std::ostream& log_;
    std::mutex mutex_;  // the log and the wake-up
    std::condition_variable wake_;
    std::uint64_t wakes_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
};
