/*
 * Turns queued runs into stored verdicts, with one thread and one child process for each worker
 * slot. Start launches the threads, and each loops in Serve: make sure its child is alive, claim a
 * run, send it, read one line back, settle on a verdict or none, then write that to the store. The
 * child, its claim and its start count are locals of Serve, so they need no lock. The threads
 * share the log and the wake counter, both under mutex_, and the atomic stop flag. Stop has to
 * join the threads before the pool's members go away.
 */
#include "scores/verify/verifier_pool.h"

#include <chrono>
#include <memory>

#include "kit/sys/server/child_process.h"
#include "scores/store/store_unavailable.h"
#include "scores/verify/verdict_json.h"

namespace {

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Unique to one worker process's life: a claim made by an earlier one never matches.
std::string WorkerId(const std::string& prefix, int index, int pid, int started) {
    // With an empty prefix, index 0, process 4321 and a second start, the id is "w1-4321-2". The
    // start count keeps ids apart even if the system hands the same process number out again.
    std::string id = prefix;
    id += "w";
    id += std::to_string(index + 1);
    id += '-';
    id += std::to_string(pid);
    id += '-';
    id += std::to_string(started);
    return id;
}

// Fills in the reason only; the status keeps the default a new Verdict has.
Verdict Refusal(std::string reason) {
    Verdict verdict;
    verdict.reason = std::move(reason);
    return verdict;
}

}  // namespace

// The worker prefix is not taken from the board: it stays empty unless the caller sets it on the
// result.
PoolSettings PoolSettingsFrom(const BoardSettings& board, std::string program,
                              std::vector<std::string> mediaDirs) {
    PoolSettings pool;
    pool.program = std::move(program);
    pool.mediaDirs = std::move(mediaDirs);
    pool.workers = static_cast<int>(board.verifiers);
    pool.cpuSeconds = static_cast<int>(board.runCpuSeconds);
    pool.memoryMib = static_cast<int>(board.runMemoryMib);
    pool.wallSeconds = static_cast<int>(board.runWallSeconds);
    pool.leaseSeconds = static_cast<int>(board.leaseSeconds);
    pool.maxAttempts = static_cast<int>(board.maxAttempts);
    pool.maxFileBytes = board.maxBodyBytes;
    pool.storeRetryMs = static_cast<int>(board.dbRetryMs);
    return pool;
}

VerifierPool::VerifierPool(RunStore& store, PoolSettings settings, std::ostream& log)
    : store_(store), settings_(std::move(settings)), log_(log) {}

VerifierPool::~VerifierPool() {
    // Destroying a std::thread that is still joinable ends the program, and the threads use this
    // object's members until they return.
    Stop();
}

void VerifierPool::Start() {
    // The index is captured by value because i changes while the threads start; the pool itself is
    // captured by address, so it must stay in place until Stop.
    for (int i = 0; i < settings_.workers; ++i) threads_.emplace_back([this, i] { Serve(i); });
}

void VerifierPool::Wake() {
    {
        std::lock_guard lock(mutex_);
        // A counter rather than a flag: each idle thread compares it with the value it saw, so one
        // wake reaches all of the waiting threads and nobody has to reset it.
        ++wakes_;
    }
    wake_.notify_all();
}

void VerifierPool::Stop() {
    // The flag is set before the wake so that a woken thread finds it. A thread waiting for a
    // worker's answer is not interrupted, so the join can last until that answer or the wall-clock
    // limit. Clearing the list lets the destructor call this again after an explicit Stop.
    stopping_ = true;
    Wake();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

void VerifierPool::Serve(int index) {
    // One write per line, so lines from several threads never interleave.
    const auto say = [&](const std::string& line) {
        // Takes mutex_, which is not recursive, so it must not be called by a thread that already
        // holds it.
        std::string text = "trishot-scores: verifier ";
        text += std::to_string(index + 1);
        text += ": ";
        text += line;
        text += '\n';
        std::lock_guard lock(mutex_);
        log_ << text << std::flush;
    };
    std::vector<std::string> argv = {settings_.program, "verifier",
                                     "--cpu-seconds",   std::to_string(settings_.cpuSeconds),
                                     "--memory-mib",    std::to_string(settings_.memoryMib),
                                     "--max-bytes",     std::to_string(settings_.maxFileBytes)};
    for (const std::string& dir : settings_.mediaDirs) {
        argv.push_back("--media");
        argv.push_back(dir);
    }
    std::unique_ptr<ChildProcess> worker;
    int started = 0;
    while (!stopping_) {
        if (!worker) {
            std::string error;
            worker = ChildProcess::Start(argv, error);
            // Without a worker no run is claimed, so a failed start falls through to the wait
            // below and is tried again after it.
            if (!worker) {
                say("cannot start: " + error);
            } else {
                ++started;
                say("started (process " + std::to_string(worker->Pid()) + ")");
            }
        }
        std::optional<Claim> claim;
        if (worker) {
            try {
                claim = store_.ClaimNext(
                    WorkerId(settings_.workerPrefix, index, worker->Pid(), started), NowSeconds(),
                    settings_.leaseSeconds);
            } catch (const StoreError& error) {
                say(std::string("the queue cannot be read: ") + error.what());
            }
        }
        // No claim means an empty queue, a store error or no worker; all three wait for
        // storeRetryMs, or less if a wake or a stop comes.
        if (!claim) {
            std::unique_lock lock(mutex_);
            const std::uint64_t seen = wakes_;
            wake_.wait_for(lock, std::chrono::milliseconds(settings_.storeRetryMs),
                           [&] { return stopping_ || wakes_ != seen; });
            continue;
        }
        say("plays run " + std::to_string(claim->runId) + " (attempt " +
            std::to_string(claim->attempts) + ")");
        // A replay of 1500 bytes is sent as "RUN 1500\n" and then the raw bytes, so the worker
        // knows where the file ends.
        const std::string request = "RUN " + std::to_string(claim->replay.size()) + "\n";
        std::string line;
        // Starting from kClosed makes a failed write count as a worker that has gone.
        ChildProcess::Read read = ChildProcess::Read::kClosed;
        if (worker->Write(request.data(), request.size()) &&
            worker->Write(claim->replay.data(), claim->replay.size())) {
            read = worker->ReadLine(line, settings_.wallSeconds * 1000, 64 * 1024);
        }
        std::optional<Verdict> verdict;
        if (read == ChildProcess::Read::kLine) verdict = VerdictFromJson(line);
        // Setting a verdict here skips the attempt count below: a run is refused the first time it
        // times out.
        if (read == ChildProcess::Read::kTimeout) {
            worker->Kill();
            verdict = Refusal("over the limits: played longer than " +
                              std::to_string(settings_.wallSeconds) + " s");
        }
        if (!verdict) {
            // The worker may still be alive after an unusable answer; killing it first keeps Wait
            // from blocking.
            worker->Kill();
            const ChildProcess::Ended ended = worker->Wait();
            if (ended.signalled && IsCpuLimitSignal(ended.number)) {
                // A CPU-limit death refuses the run at once. Other deaths go by attempts: with
                // maxAttempts at 3, the first and second leave the verdict empty, so the run is
                // released below, and the third refuses it.
                verdict = Refusal("over the limits: more than " +
                                  std::to_string(settings_.cpuSeconds) + " s of CPU time");
            } else if (claim->attempts >= settings_.maxAttempts) {
                verdict = Refusal("the verifier stopped on this run " +
                                  std::to_string(claim->attempts) + " times");
            }
            say("stopped (" + std::string(ended.signalled ? "signal " : "status ") +
                std::to_string(ended.number) + ") during run " + std::to_string(claim->runId));
            worker.reset();
        } else if (read == ChildProcess::Read::kTimeout) {
            // The timed-out worker was killed above; it is collected here and dropped, so the next
            // turn starts a new one.
            worker->Wait();
            worker.reset();
        }
        // A database that went away takes the verdict when it is back, as
        // long as the claim is still this worker's; a stop gives up, and
        // the lease returns the run to the queue.
        for (bool written = false; !written && !stopping_;) {
            try {
                if (!verdict) {
                    store_.Release(*claim);
                } else if (!store_.Finish(*claim, *verdict, NowSeconds())) {
                    say("run " + std::to_string(claim->runId) +
                        ": its claim was lost; its result is thrown away");
                } else {
                    say("run " + std::to_string(claim->runId) + " " +
                        (verdict->status == RunStatus::kVerified ? "verified" : "refused"));
                }
                written = true;
            } catch (const StoreUnavailable& error) {
                say(std::string("the verdict waits for the database: ") + error.what());
                std::unique_lock lock(mutex_);
                // Only a stop cuts this wait short; a newly queued run does not, since this thread
                // still has a verdict to deliver.
                wake_.wait_for(lock, std::chrono::milliseconds(settings_.storeRetryMs),
                               [&] { return stopping_.load(); });
            } catch (const StoreError& error) {
                say(std::string("the verdict cannot be written: ") + error.what());
                // Only an unreachable database is retried; after other store errors the thread
                // moves on to the next run.
                written = true;
            }
        }
        // A short pause, so that runs which kill their worker do not make this thread start
        // processes in a tight loop.
        if (!worker && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
