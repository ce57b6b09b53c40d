/*
 * Runs a child process behind two pipes: one feeds its standard input, the other carries its
 * standard output back. Start makes both pipes before it forks, then keeps one end of each in the
 * new object. ReadLine gathers raw reads in pending_ and hands them out line by line, so bytes
 * read past a newline wait there for the next call. Wait collects the child once and sets waited_,
 * which Kill and the destructor check so that a process number already given back is not
 * signalled.
 */
#include "kit/sys/server/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

ChildProcess::~ChildProcess() {
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
    if (pid_ > 0 && !waited_) {
        Kill();
        Wait();
    }
}

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv,
                                                  std::string& error) {
    int toChild[2];
    int fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        close(toChild[0]);
        close(toChild[1]);
        return nullptr;
    }
    // Built before the fork, so the child needs no heap between fork and exec; another thread may
    // have held the heap's lock at that moment.
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::strerror(errno);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
        return nullptr;
    }
    if (pid == 0) {
        // The verifier must not outlive a server killed outright.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal will come; a changed parent
        // shows it.
        if (getppid() != parent) _exit(127);
        // The copies on 0 and 1 lack the close-on-exec flag, so they survive execv while the
        // original pipe ends close.
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        execv(args[0], args.data());
        // A failed execv still leaves Start returning a child: ReadLine then gives kClosed and
        // Wait gives status 127.
        _exit(127);
    }
    close(toChild[0]);
    // While the parent held this write end, reading would never reach end of file.
    close(fromChild[1]);
    std::unique_ptr<ChildProcess> child(new ChildProcess());
    child->pid_ = pid;
    child->input_ = toChild[1];
    child->output_ = fromChild[0];
    return child;
}

bool ChildProcess::Write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(input_, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

ChildProcess::Read ChildProcess::ReadLine(std::string& line, int timeoutMs, std::size_t maxBytes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Looked at before the clock, so a line already held is returned even with a timeout of 0.
        const std::size_t newline = pending_.find('\n');
        if (newline != std::string::npos) {
            line = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            return Read::kLine;
        }
        if (pending_.size() > maxBytes) return Read::kClosed;
        // Recomputed on each turn against one deadline, so a child sending single bytes cannot
        // stretch the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Read::kTimeout;
        pollfd watch{output_, POLLIN, 0};
        const int ready = poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return Read::kTimeout;
        char buffer[4096];
        const ssize_t got = read(output_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return Read::kClosed;
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

void ChildProcess::Kill() {
    if (pid_ > 0 && !waited_) kill(pid_, SIGKILL);
}

ChildProcess::Ended ChildProcess::Wait() {
    if (waited_) return ended_;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    waited_ = true;
    ended_.signalled = WIFSIGNALED(status);
    // Exit status 3 gives {false, 3}; death by SIGKILL gives {true, 9}.
    ended_.number = ended_.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    return ended_;
}

bool IsCpuLimitSignal(int signal) {
    return signal == SIGXCPU;
}
