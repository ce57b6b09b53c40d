/*
 * Reads picture files into memory and turns them into keyed ARGB surfaces. PNG data goes to the
 * kit's own decoder first, and SDL_image takes other formats and the PNGs that decoder does not
 * support. A LoadedPicture holds either the finished surface or checked PNG bytes with their size,
 * and TakeArgb gives the surface in both cases, once.
 */
#include "kit/sdl/pictures/loaded_picture.h"

#include <SDL_image.h>

#include <utility>

#include "kit/sdl/pictures/png_pixels.h"

namespace {

// The whole file in one read, through SDL so that names in UTF-8 open on
// every system.
bool ReadWholeFile(const std::string& file, std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (rw == nullptr) return false;
    const Sint64 size = SDL_RWsize(rw);
    bool ok = size >= 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        // An empty file passes as read and fails later in the decoding, where SDL refuses a memory
        // block of zero bytes.
        ok = size == 0 || SDL_RWread(rw, bytes.data(), 1, bytes.size()) == bytes.size();
        if (!ok) SDL_SetError("cannot read %s", file.c_str());
    }
    SDL_RWclose(rw);
    return ok;
}

std::string Extension(const std::string& file) {
    const size_t dot = file.find_last_of('.');
    const size_t slash = file.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "art.v2/ship" has no extension, while
    // "art/ship.bmp" gives "bmp".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return file.substr(dot + 1);
}

// What SDL_image makes of the bytes (it tells PNG, BMP and the rest by their
// first bytes), converted to keyed ARGB.
SDL_Surface* DecodeWithSdlImage(const std::vector<unsigned char>& bytes, const std::string& type) {
    // SDL takes the size as an int, so a larger count would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(SDL_MAX_SINT32)) {
        SDL_SetError("the file is too large for a picture");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) return nullptr;
    // The 1 makes SDL_image close `rw`, on failure too, so it must not be closed here.
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, type.empty() ? nullptr : type.c_str());
    if (loaded == nullptr) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb != nullptr) KeyBlack(argb);
    return argb;
}

SDL_Surface* Decode(const std::vector<unsigned char>& bytes, const std::string& type) {
    if (HasPngSignature(bytes)) {
        SDL_Surface* argb = nullptr;
        switch (DecodePngArgb(bytes, argb)) {
            case PngOutcome::Done:
                KeyBlack(argb);
                return argb;
            // A broken PNG ends here; only an unsupported one goes on to SDL_image.
            case PngOutcome::Broken:
                return nullptr;
            case PngOutcome::Unsupported:
                break;
        }
    }
    return DecodeWithSdlImage(bytes, type);
}

}  // namespace

void KeyBlack(SDL_Surface* argb) {
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            // Alpha is ignored in the test: 0xFF000000 becomes 0, while 0xFF000001, the darkest
            // blue, stays as it is.
            if ((row[x] & 0x00FFFFFFu) == 0) row[x] = 0;
        }
    }
    SDL_UnlockSurface(argb);
}

LoadedPicture::LoadedPicture(SDL_Surface* argb) : argb_(argb) {
    if (argb_ != nullptr) {
        w_ = argb_->w;
        h_ = argb_->h;
    }
}

LoadedPicture::LoadedPicture(LoadedPicture&& other) noexcept
    : argb_(std::exchange(other.argb_, nullptr)),
      png_(std::move(other.png_)),
      type_(std::move(other.type_)),
      w_(other.w_),
      h_(other.h_) {
    // A moved-from vector may still hold something; clearing it makes the source test as empty.
    other.png_.clear();
}

LoadedPicture& LoadedPicture::operator=(LoadedPicture&& other) noexcept {
    // Without this check, assigning a picture to itself would free its own surface and lose its
    // bytes.
    if (this != &other) {
        SDL_FreeSurface(argb_);
        argb_ = std::exchange(other.argb_, nullptr);
        png_ = std::move(other.png_);
        other.png_.clear();
        type_ = std::move(other.type_);
        w_ = other.w_;
        h_ = other.h_;
    }
    return *this;
}

LoadedPicture::~LoadedPicture() {
    SDL_FreeSurface(argb_);
}

LoadedPicture LoadedPicture::FromFile(const std::string& file, bool putOff) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(file, bytes)) return {};
    const std::string type = Extension(file);
    // Only a PNG can be put off. Other files, and PNGs that CheckPng does not support, are decoded
    // at once below even with `putOff`.
    if (putOff && HasPngSignature(bytes)) {
        int w = 0, h = 0;
        switch (CheckPng(bytes, w, h)) {
            case PngOutcome::Done: {
                LoadedPicture checked;
                checked.png_ = std::move(bytes);
                checked.type_ = type;
                checked.w_ = w;
                checked.h_ = h;
                return checked;
            }
            case PngOutcome::Broken:
                return {};
            case PngOutcome::Unsupported:
                break;
        }
    }
    return LoadedPicture(Decode(bytes, type));
}

SDL_Surface* LoadedPicture::TakeArgb() {
    SDL_Surface* argb = std::exchange(argb_, nullptr);
    if (argb == nullptr && !png_.empty()) argb = Decode(png_, type_);
    // The bytes go even when decoding failed, so a second call gives nullptr. Width and Height
    // keep their values.
    png_.clear();
    png_.shrink_to_fit();
    return argb;
}
