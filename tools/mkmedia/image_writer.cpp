/*
 * Saves a Canvas as a PNG or BMP file. Both writers first copy its pixels into a temporary 24-bit
 * SDL surface, which frees itself on return or throw, and then pass that to SDL_image or SDL. Only
 * r, g and b are copied, so the files carry no alpha.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "writers.h"

namespace mkmedia {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface ToSurface(const Canvas& c) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, c.Width(), c.Height(), 24, SDL_PIXELFORMAT_RGB24));
    if (!s) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
    SDL_LockSurface(s.get());
    for (int y = 0; y < c.Height(); ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad them: 5 pixels need 15 bytes
        // but can occupy 16.
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < c.Width(); ++x) {
            Rgb p = c.Get(x, y);
            row[x * 3 + 0] = p.r;
            row[x * 3 + 1] = p.g;
            row[x * 3 + 2] = p.b;
        }
    }
    SDL_UnlockSurface(s.get());
    return s;
}

}  // namespace

void WritePng(const Canvas& c, const std::filesystem::path& path) {
    Surface s = ToSurface(c);
    if (IMG_SavePNG(s.get(), Utf8String(path).c_str()) != 0)
        throw std::runtime_error("cannot write " + Utf8String(path) + ": " + IMG_GetError());
}

void WriteBmp(const Canvas& c, const std::filesystem::path& path) {
    Surface s = ToSurface(c);
    if (SDL_SaveBMP(s.get(), Utf8String(path).c_str()) != 0)
        throw std::runtime_error("cannot write " + Utf8String(path) + ": " + SDL_GetError());
}

}  // namespace mkmedia
