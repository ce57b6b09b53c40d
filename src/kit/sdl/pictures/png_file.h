// Saving a surface as a PNG file so that a failed write never leaves a file
// that looks whole: a full disk, a closed pipe, a missing folder all fail.
#pragma once

#include <SDL.h>

#include <string>

// Encodes `surface` as a PNG and writes it to `path`. A regular file is written
// beside its place and renamed over it only when complete; anything else (a
// pipe, a device) is written directly and every write and the close are
// checked. false with the reason in `error`.
bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string& error);
