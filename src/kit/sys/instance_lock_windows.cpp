/*
 * Uses the existence of a named mutex, not its ownership, as the lock: Acquire keeps the handle in
 * mutex_ and Release closes it.
 */
#include "kit/sys/instance_lock.h"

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
    // CreateMutexA also succeeds on an existing name. The extra handle is closed, or it would keep
    // the name alive after the other copy exits.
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
