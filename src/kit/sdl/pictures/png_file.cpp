#include "kit/sdl/pictures/png_file.h"

#include <SDL_image.h>

#include <string_view>
#include <vector>

#include "kit/sys/atomic_file.h"

namespace {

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

}  // namespace

bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!EncodePng(surface, bytes, error)) return false;
    std::string reason;
    if (WriteFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            reason)) {
        return true;
    }
    error = "cannot write " + path + ": " + reason;
    return false;
}
