// PNG files read straight through libpng, from bytes already in memory:
// checked whole without keeping the pixels (headless start-up), or decoded
// straight into ARGB8888 (no intermediate surface, no second conversion pass).
// Where libpng is not built in (TRISHOT_HAVE_LIBPNG), every call answers
// Unsupported and the caller decodes through SDL_image as before.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

enum class PngOutcome { Done, Broken, Unsupported };

// Whether the bytes begin with PNG's signature.
bool HasPngSignature(const std::vector<unsigned char>& bytes);

// Reads every chunk and every row of the picture, as a decode does, keeping
// one row at a time: Done with its size, or Broken with SDL's error set.
PngOutcome CheckPng(const std::vector<unsigned char>& png, int& w, int& h);

// The picture as a new ARGB8888 surface (the caller frees it) for 8-bit RGB
// or RGBA without a tRNS chunk, the kinds the game's media are; Unsupported
// for any other kind (left to SDL_image, which converts them its own way);
// Broken with SDL's error set.
PngOutcome DecodePngArgb(const std::vector<unsigned char>& png, SDL_Surface*& argb);
