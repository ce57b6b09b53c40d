/*
 * Replaces a regular file by writing a temporary one beside it, flushing, closing and then
 * renaming it over the target. Pipes and devices branch off early and are written directly. Both
 * paths share WriteAll, and both report the first failure's errno, saved before later calls can
 * change it.
 */
#include "kit/sys/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "kit/sys/host_loop.h"

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A signal came before anything was written; the same bytes are tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of nothing sets no errno, so one is supplied for the caller's message.
            if (written == 0) errno = EIO;
            return false;
        }
        // A write may take only part: of 10 bytes with 4 written, the loop goes on with the last
        // 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A pipe or a device cannot be renamed over, and a reader may be waiting on it.
bool WriteInPlace(const std::string& path, std::string_view bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    int cause = errno;
    // Some errors show only at close; one counts only if the writes succeeded, so the earlier
    // cause is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (!ok) error = std::strerror(cause);
    return ok;
}

// A name no other writer uses at the same time, this process's or another's.
int CreateBeside(const std::string& target, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + ".part" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        // O_EXCL makes the open fail on a name already taken, even by a leftover file, and the
        // next counter value is tried.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    struct stat info {};
    // stat follows links, so a link to a device counts as the device.
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) return WriteInPlace(path, bytes, error);
    std::error_code ec;
    const std::string target = FileBehindLinks(path, ec).string();
    if (ec) {
        error = ec.message();
        return false;
    }

    std::string temporary;
    const int fd = CreateBeside(target, temporary);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Set on the open file because the mode given to open is cut by the umask.
    if (exists) ::fchmod(fd, info.st_mode & 07777);
    // Flushed before the rename, so a crash leaves the old file or the new one.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int cause = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    // Rename replaces in one step only within one file system, hence a temporary file in the
    // target's own folder.
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        error = std::strerror(cause);
        return false;
    }
    KeepWrittenFiles();
    return true;
}
