// One windowed copy of the game per user at a time, released on Release or at
// process exit: on Linux an flock() on a lock file in $XDG_RUNTIME_DIR (or
// /tmp), on Windows a named mutex in the user's session.
#pragma once

#include <string>

class InstanceLock {
  public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock() { Release(); }

    // false when another process holds it (or the file cannot be made).
    bool Acquire(std::string& error);
    void Release();

    // The lock file for this user (on Windows, the mutex's name).
    static std::string LockPath();

  private:
#ifdef _WIN32
    void* mutex_ = nullptr;
#else
    int fd_ = -1;
#endif
};
