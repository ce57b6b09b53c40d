// A trishot-scores process for the end-to-end tests: started with private
// folders and short leases, its standard error read through a pipe (a worker
// writes no file, and a log file would be one), stopped at the end.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BoardProcess {
  public:
    // `args` after the program's path; `environment` adds NAME=VALUE entries.
    BoardProcess(const std::vector<std::string>& args,
                 const std::vector<std::string>& environment = {});
    ~BoardProcess();
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    int Pid() const { return pid_; }
    // Everything it wrote to standard error so far.
    std::string Log() const;
    // Waits (at most `limit`) for a line holding `text` and returns the line; "" on timeout.
    std::string WaitForLine(const std::string& text,
                            std::chrono::seconds limit = std::chrono::seconds(60)) const;
    // The number in "listening on http://127.0.0.1:PORT/"; 0 when it never said.
    int Port() const;
    // The pid of its verifier worker N (1-based), from "verifier N: started (process PID)".
    int WorkerPid(int n) const;
    void Signal(int signal) const;
    // SIGTERM, then its exit status (or 128 + the signal).
    int Stop();

  private:
    int pid_ = -1;
    int errFd_ = -1;
    bool waited_ = false;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::string log_;
};

// The environment every board process of these tests gets: private XDG
// folders, a two-second lease, quick retries, no upload limit.
std::vector<std::string> TestBoardEnvironment();
std::string ScoresBinary();
std::string SourceDir();
