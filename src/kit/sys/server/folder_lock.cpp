/*
 * Claims a data folder for this process by taking a non-blocking exclusive flock on a file inside
 * it.
 */
#include "kit/sys/server/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool LockDataFolder(const std::string& folder, std::string& error) {
    const std::string path = folder + "/scores.lock";
    // Kept open for the process's life: the lock is the open descriptor's.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    error = errno == EWOULDBLOCK ? "another trishot-scores uses " + folder
                                 : "cannot lock " + path + ": " + std::strerror(errno);
    close(fd);
    return false;
}
