// Saving a surface as a PNG file so that a failed write never leaves a file
// that looks whole: a full disk, a closed pipe, a missing folder all fail.
#pragma once

#include <SDL.h>

#include <string>

// Encodes `surface` as a PNG in memory and writes it to `path` whole (see
// WriteFileAtomically: a pipe or a device is written in place). false with the
// reason in `error`.
bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string& error);
