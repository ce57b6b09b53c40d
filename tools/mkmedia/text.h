// Lettering: DejaVu glyphs rendered by SDL_ttf, cut to a hard two-level mask so
// the result is crisp and the same on every run.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

struct _TTF_Font;

namespace mkmedia {

enum class Face { Sans, SansBold, SansCondensedBold, SerifBold, MonoBold };

struct Mask {
    int width = 0, height = 0;
    std::vector<unsigned char> bits;
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               bits[static_cast<size_t>(y) * width + x];
    }
    // The same mask grown by r pixels in every direction (a rounded pen).
    Mask Grown(int r) const;
};

class Fonts {
  public:
    // Opens SDL_ttf; throws std::runtime_error when it or a font cannot start.
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Trims empty columns; trims empty rows too unless keepLineHeight, which keeps
    // the font's full line box so lines of a paragraph share a baseline.
    Mask Render(const std::string& utf8, Face face, int size, bool keepLineHeight = false);

  private:
    _TTF_Font* Open(Face face, int size);
    std::map<std::pair<Face, int>, _TTF_Font*> open_;
};

// How lettering is coloured: a vertical ramp of the fill, an ink outline of
// `outline` pixels and an optional shadow offset below right.
struct TextStyle {
    Ramp fill = pal::kGold;
    float top = 1.0f, bottom = 0.35f;
    int outline = 1;
    Rgb ink = pal::kInk;
    int shadow = 0;
    Rgb shadowColour = pal::kInk;
};

void DrawMask(Canvas& c, const Mask& m, int x, int y, const TextStyle& style);
// Draws text centred on cx with its top at y.
void DrawTextCentred(Canvas& c, Fonts& fonts, const std::string& utf8, Face face, int size, int cx,
                     int y, const TextStyle& style);
void DrawText(Canvas& c, Fonts& fonts, const std::string& utf8, Face face, int size, int x, int y,
              const TextStyle& style);
// One line of a paragraph: the top of the font's line box at y.
void DrawLine(Canvas& c, Fonts& fonts, const std::string& utf8, Face face, int size, int x, int y,
              const TextStyle& style);

}  // namespace mkmedia
