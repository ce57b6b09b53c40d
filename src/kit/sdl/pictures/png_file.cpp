#include "kit/sdl/pictures/png_file.h"

#include <SDL_image.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "kit/sys/utf8_path.h"

namespace {

namespace fs = std::filesystem;

// The PNG in memory. libpng's output can exceed the raw pixels only by the
// filter byte of each row and zlib's block headers, well inside this margin.
bool EncodePng(SDL_Surface* surface, std::vector<unsigned char>& bytes, std::string& error) {
    const std::size_t raw = static_cast<std::size_t>(surface->pitch) * surface->h;
    bytes.resize(raw + raw / 8 + 65536);
    SDL_RWops* memory = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    if (memory == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG_RW(surface, memory, 0) == 0;
    const Sint64 size = SDL_RWtell(memory);
    SDL_RWclose(memory);
    if (!ok || size <= 0) {
        error = std::string("cannot encode the PNG: ") + IMG_GetError();
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    return true;
}

#ifndef _WIN32
bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool IsRegularOrAbsent(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

std::string Reason(const std::string& path) {
    return "cannot write " + path + ": " + std::strerror(errno);
}

#endif

}  // namespace

#ifdef _WIN32
// Windows: SDL's file layer takes the UTF-8 name; the part file is moved over
// the target (MoveFileEx replaces it), so a failed write leaves the old file.
bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!EncodePng(surface, bytes, error)) return false;
    const std::string part = path + ".part";
    SDL_RWops* file = SDL_RWFromFile(part.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    bool ok = SDL_RWwrite(file, bytes.data(), 1, bytes.size()) == bytes.size();
    ok = SDL_RWclose(file) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(Utf8Path(part), Utf8Path(path), ec);
    if (!ok || ec) {
        error = "cannot write " + path + ": " + (ec ? ec.message() : SDL_GetError());
        fs::remove(Utf8Path(part), ec);
        return false;
    }
    return true;
}
#else
bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!EncodePng(surface, bytes, error)) return false;

    if (!IsRegularOrAbsent(path)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            error = Reason(path);
            return false;
        }
        bool ok = WriteAll(fd, bytes);
        if (!ok) error = Reason(path);
        if (::close(fd) != 0 && ok) {
            error = Reason(path);
            ok = false;
        }
        return ok;
    }

    const std::string part = path + ".part" + std::to_string(::getpid());
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = Reason(path);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(part.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        error = Reason(path);
        ::unlink(part.c_str());
    }
    return ok;
}
#endif
