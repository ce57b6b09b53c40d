/*
 * Lets one process at a time hold a per-user lock, through a named mutex on Windows and flock
 * elsewhere. Acquire returns true at once if this object already holds the lock, and on failure
 * leaves nothing open, so it can be tried again; Release does nothing when the lock is not held.
 */
#include "kit/sdl/instance_lock.h"

#ifdef _WIN32

#include <windows.h>

std::string InstanceLock::LockPath() {
    return "Local\\trishot-instance";
}

bool InstanceLock::Acquire(std::string& error) {
    if (mutex_ != nullptr) return true;
    // "Local\" names live in the user's session, so other users' copies do not count.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, LockPath().c_str());
    if (mutex == nullptr) {
        error =
            "cannot create the mutex " + LockPath() + ": error " + std::to_string(GetLastError());
        return false;
    }
    // CreateMutex also succeeds when the name exists, returning a handle to the existing mutex;
    // only the last error tells the two apart. That handle is closed so this process does not keep
    // the name alive.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        error = "already running";
        return false;
    }
    mutex_ = mutex;
    return true;
}

void InstanceLock::Release() {
    if (mutex_ == nullptr) return;
    CloseHandle(static_cast<HANDLE>(mutex_));
    mutex_ = nullptr;
}

#else

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

std::string InstanceLock::LockPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string dir = runtime != nullptr && *runtime != '\0' ? runtime : "/tmp";
    // The user id keeps users apart when they share /tmp: id 1000 gets /tmp/trishot-1000.lock
    // there.
    return dir + "/trishot-" + std::to_string(getuid()) + ".lock";
}

bool InstanceLock::Acquire(std::string& error) {
    if (fd_ >= 0) return true;
    const std::string path = LockPath();
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
    // the lock after this process ends.
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    // The lock counts, not the file, so a file left from an earlier run does no harm. LOCK_NB
    // makes a held lock fail at once instead of waiting.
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

#endif
