/*
 * Decodes an image with SDL_image and copies it into a plain vector of Rgb, row by row, whatever
 * pixel format the file used.
 */
#include "screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

Picture LoadPicture(const std::string& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return picture;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (rgb == nullptr) return picture;
    picture.width = rgb->w;
    picture.height = rgb->h;
    picture.pixels.resize(static_cast<std::size_t>(rgb->w * rgb->h));
    for (int y = 0; y < rgb->h; ++y) {
        // Rows are pitch bytes apart, which can be more than 3 * w because SDL may pad them.
        const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch;
        for (int x = 0; x < rgb->w; ++x) {
            picture.pixels[static_cast<std::size_t>(y * rgb->w + x)] =
                Rgb{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
        }
    }
    SDL_FreeSurface(rgb);
    return picture;
}
