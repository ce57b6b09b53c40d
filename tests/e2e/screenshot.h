// Reading back the PNG screenshots the game saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row
    // Black outside the picture: a check that reads past a window's edge (or
    // a picture that could not be read) then fails instead of crashing the run.
    Rgb At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return Rgb{};
        return pixels[static_cast<std::size_t>(y * width + x)];
    }
};

// Loads a PNG; an empty picture when it cannot.
Picture LoadPicture(const std::string& path);
