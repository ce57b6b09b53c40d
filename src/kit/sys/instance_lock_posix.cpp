/*
 * Takes an exclusive, non-blocking flock on a per-user file and keeps its descriptor in fd_, where
 * -1 means not held. Release unlocks, closes and resets it, and leaves the file itself on disk.
 */
#include "kit/sys/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

std::string InstanceLock::LockPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string dir = runtime != nullptr && *runtime != '\0' ? runtime : "/tmp";
    return dir + "/trishot-" + std::to_string(getuid()) + ".lock";
}

bool InstanceLock::Acquire(std::string& error) {
    if (fd_ >= 0) return true;
    const std::string path = LockPath();
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    // The lock, not the file's existence, tells that a copy is running, so a file left by an
    // earlier run does not block a new start.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK
                    ? "already running"
                    : std::string("cannot lock ") + path + ": " + std::strerror(errno);
        close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

void InstanceLock::Release() {
    if (fd_ < 0) return;
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
}
