/*
 * Starts the scores program as a child process, collects what it writes to standard error, and
 * lets a test wait on that output, signal the child and stop it. The constructor forks, then
 * starts a reader thread that appends the pipe's bytes to log_ under mutex_. Port() and
 * WorkerPid() parse lines that WaitForLine() finds in that log. Stop() and the destructor share
 * waited_, so a child already reaped is not signalled or waited for again.
 */
#include "board_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

extern char** environ;

std::string ScoresBinary() {
    return std::string(TRISHOT_BUILD_DIR) + "/trishot-scores";
}
std::string SourceDir() {
    return TRISHOT_SOURCE_DIR;
}

// The folders are made once per test process and named by its pid, so boards started by one
// process share them.
std::vector<std::string> TestBoardEnvironment() {
    static const std::string root = [] {
        std::string dir = std::filesystem::temp_directory_path() /
                          ("trishot-scores-pg-" + std::to_string(getpid()));
        for (const char* sub : {"/run", "/config", "/data"})
            std::filesystem::create_directories(dir + sub);
        return dir;
    }();
    return {"XDG_RUNTIME_DIR=" + root + "/run", "XDG_CONFIG_HOME=" + root + "/config",
            "XDG_DATA_HOME=" + root + "/data",  "TRISHOT_SCORES_LEASE_SECONDS=2",
            "TRISHOT_SCORES_DB_RETRY_MS=100",   "TRISHOT_SCORES_UPLOADS_PER_MINUTE=1000000",
            "SDL_VIDEODRIVER=offscreen",        "SDL_AUDIODRIVER=dummy"};
}

BoardProcess::BoardProcess(const std::vector<std::string>& args,
                           const std::vector<std::string>& environment) {
    std::vector<std::string> argv = {ScoresBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    for (const std::string& extra : TestBoardEnvironment()) env.push_back(extra);
    for (const std::string& extra : environment) env.push_back(extra);
    // These pointers lead into the strings of argv and env, so neither vector may change before
    // execve. Building them ahead of the fork leaves the child only plain system calls.
    std::vector<char*> cargv, cenv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        execve(cargv[0], cargv.data(), cenv.data());
        // Reached only when execve fails; _exit skips the exit handlers and buffered output the
        // child inherited from the test.
        _exit(127);
    }
    // If the parent kept this write end, read() would never see end of file and the destructor's
    // join would hang.
    close(fds[1]);
    errFd_ = fds[0];
    reader_ = std::thread([this] {
        char buffer[4096];
        for (ssize_t n; (n = read(errFd_, buffer, sizeof buffer)) > 0;) {
            std::lock_guard lock(mutex_);
            log_.append(buffer, static_cast<std::size_t>(n));
        }
    });
}

BoardProcess::~BoardProcess() {
    // Never kill(-1, ...): a fork that failed would signal every process of the user.
    if (!waited_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // Its workers die with it and close their copies of the pipe.
    reader_.join();
    close(errFd_);
}

std::string BoardProcess::Log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::string BoardProcess::WaitForLine(const std::string& text, std::chrono::seconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        {
            std::lock_guard lock(mutex_);
            // Each search begins at the log's start, so the earliest match wins, even one written
            // before the call.
            std::size_t at = log_.find(text);
            if (at != std::string::npos) {
                std::size_t start = log_.rfind('\n', at);
                start = start == std::string::npos ? 0 : start + 1;
                return log_.substr(start, log_.find('\n', at) - start);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return "";
}

int BoardProcess::Port() const {
    const std::string line = WaitForLine("listening on http://127.0.0.1:");
    if (line.empty()) return 0;
    return std::atoi(line.c_str() + line.rfind(':') + 1);
}

int BoardProcess::WorkerPid(int n) const {
    const std::string line = WaitForLine("verifier " + std::to_string(n) + ": started (process ");
    if (line.empty()) return -1;
    // 8 is the length of "process ": from "started (process 4711)" atoi reads 4711 and stops at
    // the bracket.
    return std::atoi(line.c_str() + line.rfind("process ") + 8);
}

void BoardProcess::Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
}

int BoardProcess::Stop() {
    if (waited_ || pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    // A child that SIGTERM itself ends gives 128 + 15 = 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
