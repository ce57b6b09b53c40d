/*
 * Creates a new file under an exclusive flock and appends to it, syncing before a successful
 * return. The descriptor in fd_ stands for both the open state and the lock, so Create must
 * succeed before Append. PartFileInUse tests the lock through a descriptor of its own.
 */
#include "kit/sys/part_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kit/sys/host_loop.h"

bool PartFile::Create(const std::string& path, std::string& error) {
    Close();
    // O_EXCL makes an existing file an error, so an earlier run's data is not overwritten.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    // flock, not fcntl's locks: those are the process's, so a lock test by
    // this same process would not see them.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        error = std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

bool PartFile::Append(std::string_view bytes, std::string& error) {
    // write may take less than it is given: if 6 of 10 bytes go in, the loop goes on with the last
    // 4.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = std::strerror(written == 0 ? EIO : errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fdatasync(fd_) != 0) {
        error = std::strerror(errno);
        return false;
    }
    KeepWrittenFiles();
    return true;
}

void PartFile::Close() {
    if (fd_ < 0) return;
    ::close(fd_);  // releases the lock
    fd_ = -1;
}

bool PartFile::IsOpen() const {
    return fd_ >= 0;
}

bool PartFileInUse(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Only EWOULDBLOCK means another holder. A lock won here ends with the close below.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}
