/*
 * Does the same job through the Windows C runtime: resolve links, create a uniquely named
 * temporary file beside the target, write, commit, close, rename. The ok flag carries the first
 * failure through the later steps, so the file is closed on every path once opened and removed if
 * anything failed.
 */
#include "kit/sys/atomic_file.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "kit/sys/utf8_path.h"

namespace fs = std::filesystem;

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    const fs::path target = FileBehindLinks(Utf8Path(path), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    static std::atomic<unsigned> counter{0};
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target;
        temporary += ".part" + std::to_string(_getpid()) + "-" + std::to_string(++counter);
        // Binary mode keeps the bytes as given; text mode would turn each \n into \r\n.
        fd = _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                    _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = true;
    while (ok && !bytes.empty()) {
        // _write returns an int, so a chunk stays within its range: 2.5 GiB goes out as 1, 1 and
        // 0.5 GiB when each write is complete.
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 30));
        const int written = _write(fd, bytes.data(), chunk);
        ok = written > 0;
        if (ok) bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // _commit flushes to the disk, so a crash leaves the old file or the new one.
    ok = ok && _commit(fd) == 0;
    int cause = errno;
    // Closed before the rename, since Windows refuses to rename a file held open this way.
    if (_close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    std::string reason = std::strerror(cause);
    if (ok) {
        fs::rename(temporary, target, ec);  // MoveFileEx, replacing the old file
        ok = !ec;
        if (!ok) reason = ec.message();
    }
    if (!ok) {
        // This reuses ec, so the rename's message was copied into reason first.
        fs::remove(temporary, ec);
        error = reason;
    }
    return ok;
}
