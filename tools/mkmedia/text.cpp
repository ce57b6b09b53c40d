/*
 * Turns UTF-8 strings into one-bit masks and paints them on a canvas with a shadow, outline and
 * shaded fill. The text functions call Render, which gets a font through Open, thresholds the
 * glyph alpha and trims the result; DrawMask then colours it. Fonts owns the open fonts and keeps
 * them for its lifetime, so one object should serve many calls. Failures to start the library,
 * open a font or render are thrown as std::runtime_error.
 */
#include "text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "draw.h"

namespace mkmedia {

namespace {

const char* FileOf(Face face) {
    switch (face) {
        case Face::Sans:
            return "DejaVuSans.ttf";
        case Face::SansBold:
            return "DejaVuSans-Bold.ttf";
        case Face::SansCondensedBold:
            return "DejaVuSansCondensed-Bold.ttf";
        case Face::SerifBold:
            return "DejaVuSerif-Bold.ttf";
        case Face::MonoBold:
            return "DejaVuSansMono-Bold.ttf";
    }
    // Reached only if the value matches no enumerator; plain Sans is the fallback.
    return "DejaVuSans.ttf";
}

// Each entry ends in a slash because Open joins directory and file name by plain concatenation.
const char* const kFontDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                                 "/usr/local/share/fonts/dejavu/", "/usr/share/fonts/TTF/"};

// A fonts folder beside the program comes first: Windows has no DejaVu of its
// own, so the Windows build puts the faces there.
std::vector<std::string> FontDirs() {
    std::vector<std::string> dirs;
    // SDL may return null here, and then only the system directories are searched. The string
    // belongs to the caller, hence SDL_free once it is copied.
    if (char* base = SDL_GetBasePath()) {
        dirs.push_back(std::string(base) + "fonts/");
        SDL_free(base);
    }
    dirs.insert(dirs.end(), std::begin(kFontDirs), std::end(kFontDirs));
    return dirs;
}

}  // namespace

// Stamps a disc of radius r on each set pixel. The result is 2r wider and taller, so source pixel
// (x, y) lands at (x + r, y + r) and no stamp leaves the buffer; callers subtract r to line it up
// again. The r / 2 term rounds the disc: r = 1 allows a squared distance of 1, a plus shape, while
// r = 2 allows 5, a 5x5 square without its corners. With r = 0 it is a plain copy.
Mask Mask::Grown(int r) const {
    Mask out{width + 2 * r, height + 2 * r, {}};
    out.bits.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!At(x, y)) continue;
            for (int j = -r; j <= r; ++j)
                for (int i = -r; i <= r; ++i)
                    if (i * i + j * j <= r * r + r / 2)
                        out.bits[static_cast<size_t>(y + r + j) * out.width + (x + r + i)] = 1;
        }
    return out;
}

Fonts::Fonts() {
    // A throw here means the destructor never runs, so TTF_Quit is not called for a failed start.
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

Fonts::~Fonts() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    TTF_Quit();
}

// Returns a font cached by face and size, or opens it from the first directory that has it. The
// pointer stays owned by Fonts, so callers must not close it. A failed search is not cached.
TTF_Font* Fonts::Open(Face face, int size) {
    auto key = std::make_pair(face, size);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    for (const std::string& dir : FontDirs()) {
        std::string path = dir + FileOf(face);
        if (TTF_Font* font = TTF_OpenFont(path.c_str(), size)) {
            TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
            open_[key] = font;
            return font;
        }
    }
    throw std::runtime_error(std::string("cannot open font ") + FileOf(face) +
                             " (install the DejaVu fonts, package fonts-dejavu-core)");
}

Mask Fonts::Render(const std::string& utf8, Face face, int size, bool keepLineHeight) {
    TTF_Font* font = Open(face, size);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
    // A fixed ARGB8888 layout puts alpha in the top byte of each pixel, which the threshold below
    // relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) throw std::runtime_error(std::string("cannot convert text: ") + SDL_GetError());
    Mask m{argb->w, argb->h, {}};
    m.bits.assign(static_cast<size_t>(m.width) * m.height, 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // The pitch is in bytes and may include padding, so rows are stepped as bytes before the
        // cast to pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            m.bits[static_cast<size_t>(y) * m.width + x] = (row[x] >> 24) >= 112;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    // Trim the empty rows the font keeps for its ascent and descent, so callers
    // place the ink itself.
    int top = 0, bottom = m.height - 1;
    auto rowEmpty = [&](int y) {
        for (int x = 0; x < m.width; ++x)
            if (m.At(x, y)) return false;
        return true;
    };
    // Stopping when top meets bottom leaves at least one row, as the column loops leave one
    // column. Text of spaces alone thus gives a 1x1 mask with its bit clear.
    if (!keepLineHeight) {
        while (top < bottom && rowEmpty(top)) ++top;
        while (bottom > top && rowEmpty(bottom)) --bottom;
    }
    int left = 0, right = m.width - 1;
    auto colEmpty = [&](int x) {
        for (int y = 0; y < m.height; ++y)
            if (m.At(x, y)) return false;
        return true;
    };
    while (left < right && colEmpty(left)) ++left;
    while (right > left && colEmpty(right)) --right;
    Mask t{right - left + 1, bottom - top + 1, {}};
    t.bits.assign(static_cast<size_t>(t.width) * t.height, 0);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            t.bits[static_cast<size_t>(y) * t.width + x] = m.At(x + left, y + top);
    return t;
}

// Paints shadow, then outline, then fill, so that each layer goes over the one before. (x, y) is
// the top left of the mask itself; the outline reaches style.outline pixels beyond it on every
// side.
void DrawMask(Canvas& c, const Mask& m, int x, int y, const TextStyle& style) {
    if (style.shadow > 0) {
        // The shadow is grown by the outline width so that it matches the outlined shape, not just
        // the bare glyphs.
        Mask s = m.Grown(style.outline);
        for (int j = 0; j < s.height; ++j)
            for (int i = 0; i < s.width; ++i)
                if (s.At(i, j))
                    c.Set(x + i - style.outline + style.shadow,
                          y + j - style.outline + style.shadow, style.shadowColour);
    }
    if (style.outline > 0) {
        Mask o = m.Grown(style.outline);
        for (int j = 0; j < o.height; ++j)
            for (int i = 0; i < o.width; ++i)
                if (o.At(i, j)) c.Set(x + i - style.outline, y + j - style.outline, style.ink);
    }
    // At least 1, so a mask one row high does not divide by zero.
    float h = static_cast<float>(std::max(1, m.height - 1));
    for (int j = 0; j < m.height; ++j)
        for (int i = 0; i < m.width; ++i)
            if (m.At(i, j)) {
                // Runs from style.top on the first row to style.bottom on the last. With 1.0 and
                // 0.35 and 11 rows, row 5 gets 0.675.
                float t = style.top + (style.bottom - style.top) * static_cast<float>(j) / h;
                c.Set(x + i, y + j, RampAt(style.fill, t, x + i, y + j));
            }
}

void DrawTextCentred(Canvas& c, Fonts& fonts, const std::string& utf8, Face face, int size, int cx,
                     int y, const TextStyle& style) {
    Mask m = fonts.Render(utf8, face, size);
    // Centres the trimmed ink by whole pixels: a width of 7 at cx 100 covers 97 to 103, a width of
    // 8 covers 96 to 103.
    DrawMask(c, m, cx - m.width / 2, y, style);
}

void DrawText(Canvas& c, Fonts& fonts, const std::string& utf8, Face face, int size, int x, int y,
              const TextStyle& style) {
    DrawMask(c, fonts.Render(utf8, face, size), x, y, style);
}

}  // namespace mkmedia

namespace mkmedia {

// Keeps the empty rows that DrawText trims, so y means the same for every line of one font. Empty
// columns are still cut, so x is where the ink starts.
void DrawLine(Canvas& c, Fonts& fonts, const std::string& utf8, Face face, int size, int x, int y,
              const TextStyle& style) {
    DrawMask(c, fonts.Render(utf8, face, size, true), x, y, style);
}

}  // namespace mkmedia
