#include "kit/sys/atomic_file.h"

std::filesystem::path FileBehindLinks(const std::filesystem::path& path, std::error_code& ec) {
    namespace fs = std::filesystem;
    ec.clear();
    if (!fs::is_symlink(fs::symlink_status(path, ec))) {
        ec.clear();  // no link, or nothing there yet: written as it is named
        return path;
    }
    // The system follows every link to a file that is there, /proc's own too.
    if (fs::exists(path, ec)) return fs::canonical(path, ec);
    // A link to a file not there yet, followed link by link; as many as the
    // system itself follows before it calls it a loop.
    fs::path file = path;
    for (int hop = 0; hop < 40; ++hop) {
        const fs::file_status status = fs::symlink_status(file, ec);
        if (!fs::exists(status)) ec.clear();
        if (ec || !fs::is_symlink(status)) return file;
        const fs::path next = fs::read_symlink(file, ec);
        if (ec) return file;
        file = next.is_absolute() ? next : file.parent_path() / next;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return file;
}
