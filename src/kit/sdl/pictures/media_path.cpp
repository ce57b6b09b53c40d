/*
 * Turns a game path such as media\name.png into a file path on this machine. ResolveMediaPath
 * refuses names with a ".." component, returns names without the media prefix unchanged, and looks
 * for the rest in the media folders, by exact name first and then ignoring ASCII case.
 * MediaPathOnHost builds on it and still gives a path when nothing was found. No state is kept
 * between calls, so each lookup asks the disk afresh, and "" stands for not found.
 */
#include "kit/sdl/pictures/media_path.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "kit/sdl_kit.h"
#include "kit/sys/utf8_path.h"

namespace {

namespace fs = std::filesystem;

// The array also counts its terminating zero, 7 bytes for 6 characters, hence the sizeof minus one
// where the prefix is cut off.
constexpr char kMediaPrefix[] = "media\\";

bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Taking unsigned char keeps the bytes of non-ASCII UTF-8 letters above 127, so they are
        // compared exactly and only A to Z is folded.
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The game names its files as a case-insensitive file system would find
// them; accept a name that differs from the file only in ASCII case.
std::string FindIgnoringCase(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return "";
    for (const auto& entry : it) {
        const std::string candidate = Utf8String(entry.path().filename());
        if (EqualsIgnoringAsciiCase(candidate, name) && IsRegularFile(entry.path())) {
            return Utf8String(entry.path());
        }
    }
    return "";
}

}  // namespace

bool HasParentComponent(const std::string& gamePath) {
    size_t start = 0;
    // The <= lets an empty last component be looked at too: "media\..\x" is read as "media", "..",
    // "x". Whole components are compared, so "a..b" passes.
    while (start <= gamePath.size()) {
        size_t end = gamePath.find_first_of("/\\", start);
        if (end == std::string::npos) end = gamePath.size();
        if (gamePath.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

std::vector<std::string> DefaultMediaDirs() {
    std::vector<std::string> dirs;
    // SDL knows the executable's folder on every system (UTF-8, ending in a separator).
    if (char* base = SDL_GetBasePath()) {
        // The base path ends in a separator, so parent_path drops just that: "/opt/game/" becomes
        // "/opt/game".
        const fs::path dir = Utf8Path(base).parent_path();
        SDL_free(base);
        dirs.push_back(Utf8String(dir / "media"));
        dirs.push_back(Utf8String(dir / ".." / "share" / "trishot" / "media"));
    }
    dirs.push_back("media");
    return dirs;
}

std::string ResolveMediaPath(const std::string& gamePath,
                             const std::vector<std::string>& mediaDirs) {
    if (gamePath.empty() || HasParentComponent(gamePath)) return "";
    // The prefix must match in case as well. Any other name is handed back without a look at the
    // disk.
    if (gamePath.rfind(kMediaPrefix, 0) != 0) return gamePath;

    std::string name = gamePath.substr(sizeof(kMediaPrefix) - 1);
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    // A rooted name (media\ then \etc\passwd) would replace the folder it is joined to.
    if (name.empty() || fs::path(name).has_root_path()) return "";

    const std::vector<std::string> dirs = mediaDirs.empty() ? DefaultMediaDirs() : mediaDirs;
    // Every folder is tried for the exact name before any is listed, so an exact match in a later
    // folder wins over one differing in case in an earlier folder.
    for (const std::string& dir : dirs) {
        const fs::path candidate = Utf8Path(dir) / Utf8Path(name);
        if (IsRegularFile(candidate)) return Utf8String(candidate);
    }
    for (const std::string& dir : dirs) {
        const fs::path candidate = Utf8Path(dir) / Utf8Path(name);
        // Only the last component is matched without case; subfolders in the name must be spelt as
        // on disk.
        std::string found =
            FindIgnoringCase(candidate.parent_path(), Utf8String(candidate.filename()));
        if (!found.empty()) return found;
    }
    return "";
}

std::string FirstExistingMediaDir(const std::vector<std::string>& mediaDirs) {
    for (const std::string& dir : mediaDirs.empty() ? DefaultMediaDirs() : mediaDirs) {
        std::error_code ec;
        if (fs::is_directory(dir, ec)) return dir;
    }
    return "";
}

std::string MediaPathOnHost(const std::string& gamePath,
                            const std::vector<std::string>& mediaDirs) {
    const std::string found = ResolveMediaPath(gamePath, mediaDirs);
    std::error_code ec;
    if (!found.empty()) return Utf8String(fs::absolute(Utf8Path(found), ec));
    const std::string dir = FirstExistingMediaDir(mediaDirs);
    if (dir.empty() || gamePath.rfind(kMediaPrefix, 0) != 0 || HasParentComponent(gamePath)) {
        return gamePath;
    }
    std::string name = gamePath.substr(sizeof(kMediaPrefix) - 1);
    std::replace(name.begin(), name.end(), '\\', '/');
    const fs::path where = fs::absolute(Utf8Path(dir) / Utf8Path(name), ec);
    // Works on the text alone, so the file need not exist: "/opt/bin/../share/x.png" becomes
    // "/opt/share/x.png".
    return Utf8String(where.lexically_normal());
}
