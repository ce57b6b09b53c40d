// One windowed copy of the game per user at a time: an flock() on a lock file
// in $XDG_RUNTIME_DIR (or /tmp), released on Release or at process exit.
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

    // The lock file for this user.
    static std::string LockPath();

  private:
    int fd_ = -1;
};
