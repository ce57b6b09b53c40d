// Fonts made by CreateFontToHandle and the drawing of text in them: no
// antialiasing, optional outline in an edge colour, rendered text cached so a
// caption drawn every frame is rendered once.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "kit/sdl/pictures/images.h"

inline constexpr int kMaxFonts = 40;

struct FontRequest {
    const char* name = nullptr;  // nullptr: the default sans face
    int size = -1;               // pixels; -1: 16
    int thickness = -1;          // 7 and above: bold
    bool outlined = false;
    int edge = -1;  // outline width in pixels; -1: 1
    bool italic = false;
};

class FontStore {
  public:
    // Draws are reported to `clear` when given.
    explicit FontStore(SDL_Renderer* renderer, DeferredClear* clear = nullptr)
        : renderer_(renderer), clear_(clear) {}
    FontStore(const FontStore&) = delete;
    FontStore& operator=(const FontStore&) = delete;
    ~FontStore() { Clear(); }

    // Handle or -1 (no font file, or kMaxFonts already made).
    int Create(const FontRequest& request);
    // Width in pixels of the first `bytes` bytes (all of it when negative); -1 for a bad font.
    int Width(const char* text, int bytes, int font);
    // Top-left of the text at (x, y); the outline, if any, reaches `edge` pixels beyond.
    bool Draw(int x, int y, const char* text, std::uint32_t colour, int font,
              std::uint32_t edgeColour, DrawTint tint);

    bool Valid(int font) const { return font >= 0 && font < static_cast<int>(fonts_.size()); }

    void Clear();

  private:
    struct Font {
        TTF_Font* fill = nullptr;
        TTF_Font* outline = nullptr;
        int edge = 0;
    };
    struct Rendered {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
    };
    using Key = std::tuple<int, std::string, std::uint32_t, std::uint32_t>;

    const Rendered& Render(const Key& key);
    void ClearCache();

    SDL_Renderer* renderer_;
    DeferredClear* clear_;
    std::vector<Font> fonts_;
    std::map<Key, Rendered> cache_;
};

// Opens a TTF face sized so its line height is about `pixels`.
TTF_Font* OpenFontForPixelHeight(const std::string& file, int pixels);

// SDL colour of a MakeColor value (0xRRGGBB).
SDL_Color ToSdlColor(std::uint32_t colour);
