// A child process the score board starts (its verifier): its standard input
// and output are pipes to the parent, and it dies with the parent. Linux only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class ChildProcess {
  public:
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `argv` (argv[0] a path); null with the reason when it cannot.
    static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                               std::string& error);

    // All of `size` bytes to the child's input; false when it has gone.
    bool Write(const void* data, std::size_t size);

    enum class Read { kLine, kTimeout, kClosed };
    // One line (without its newline) from the child's output, waiting at most
    // `timeoutMs`; a line longer than `maxBytes` closes the pipe as kClosed.
    Read ReadLine(std::string& line, int timeoutMs, std::size_t maxBytes);

    // How the child ended: its exit status, or the signal that ended it.
    struct Ended {
        bool signalled = false;
        int number = 0;  // the status, or the signal
    };
    void Kill();
    Ended Wait();
    int Pid() const { return pid_; }

  private:
    ChildProcess() = default;
    int pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
    bool waited_ = false;
    Ended ended_;
};

// Whether the signal is the CPU-time limit's.
bool IsCpuLimitSignal(int signal);
