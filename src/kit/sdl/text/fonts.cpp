/*
 * Opens fonts for requests and draws UTF-8 text with them through a cache of textures. Create
 * turns a request into one or two TTF fonts and returns their index as the handle; Draw builds a
 * key from handle, text and colours, has Render find or make the textures, and copies the outline
 * and then the fill. Handles stay good until Clear, which empties fonts and cache together.
 */
#include "kit/sdl/text/fonts.h"

#include <algorithm>
#include <cstring>

#include "kit/sdl/text/font_files.h"

namespace {

constexpr int kDefaultPixels = 16;
constexpr int kBoldThickness = 7;
// Rendered texts kept before the cache starts over (a changing caption must
// not grow it without end).
constexpr size_t kMaxCachedTexts = 512;

// Gives nullptr for empty text or a failed render, which Draw takes as nothing to copy. The caller
// owns the texture.
SDL_Texture* RenderSolid(SDL_Renderer* renderer, TTF_Font* font, const std::string& text,
                         SDL_Color colour) {
    if (text.empty()) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, text.c_str(), colour);
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// A face whose style name already says "Bold" is not emboldened again, which would thicken its
// strokes twice; "Oblique" counts as italic.
void ApplyStyle(TTF_Font* font, bool bold, bool italic) {
    // Synthesise only what the file itself does not already have.
    const char* styleName = TTF_FontFaceStyleName(font);
    const std::string style = styleName != nullptr ? styleName : "";
    int flags = TTF_STYLE_NORMAL;
    if (bold && style.find("Bold") == std::string::npos) flags |= TTF_STYLE_BOLD;
    if (italic && style.find("Italic") == std::string::npos &&
        style.find("Oblique") == std::string::npos) {
        flags |= TTF_STYLE_ITALIC;
    }
    TTF_SetFontStyle(font, flags);
}

}  // namespace

// 0xFF8000 gives red 255, green 128, blue 0: each cast keeps the low 8 bits, so anything above 24
// bits is ignored.
SDL_Color ToSdlColor(std::uint32_t colour) {
    return SDL_Color{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                     static_cast<Uint8>(colour), 255};
}

TTF_Font* OpenFontForPixelHeight(const std::string& file, int pixels) {
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
    if (font == nullptr) return nullptr;
    const int height = TTF_FontHeight(font);
    if (height > 0 && height != pixels) {
        // Scales the size by wanted over measured height. For 16 pixels and a measured height of
        // 19, 256 / 19 gives 13. The division can reach 0 for tiny sizes, hence the floor of 1.
        const int points = pixels * pixels / height;
        TTF_SetFontSize(font, points > 0 ? points : 1);
    }
    return font;
}

int FontStore::Create(const FontRequest& request) {
    if (static_cast<int>(fonts_.size()) >= kMaxFonts) return -1;
    const int pixels = request.size > 0 ? request.size : kDefaultPixels;
    const bool bold = request.thickness >= kBoldThickness;
    const std::string file = FindFontFile(request.name, bold, request.italic);

    Font font;
    font.fill = OpenFontForPixelHeight(file, pixels);
    if (font.fill == nullptr) font.fill = OpenFontForPixelHeight(FallbackFontFile(), pixels);
    if (font.fill == nullptr) return -1;
    ApplyStyle(font.fill, bold, request.italic);
    TTF_SetFontHinting(font.fill, TTF_HINTING_MONO);
    if (request.outlined) {
        font.edge = request.edge > 0 ? request.edge : 1;
        // The outline needs a font object of its own, because SDL_ttf keeps the outline width in
        // the font and the fill must stay without one. If it cannot be opened, the font is still
        // made and draws plain.
        font.outline = OpenFontForPixelHeight(file, pixels);
        if (font.outline == nullptr)
            font.outline = OpenFontForPixelHeight(FallbackFontFile(), pixels);
        if (font.outline != nullptr) {
            ApplyStyle(font.outline, bold, request.italic);
            TTF_SetFontHinting(font.outline, TTF_HINTING_MONO);
            TTF_SetFontOutline(font.outline, font.edge);
        }
    }
    fonts_.push_back(font);
    return static_cast<int>(fonts_.size()) - 1;
}

int FontStore::Width(const char* text, int bytes, int font) {
    if (font < 0 || font >= static_cast<int>(fonts_.size()) || text == nullptr) return -1;
    const size_t length = std::strlen(text);
    // `bytes` counts UTF-8 bytes, not characters, and is capped at the text's end: for "Hello", 2
    // measures "He" and 99 the whole word.
    const std::string part(text, bytes < 0 ? length : std::min(length, static_cast<size_t>(bytes)));
    if (part.empty()) return 0;
    int w = 0, h = 0;
    // Measured on the fill alone, so an outline adds nothing to the width.
    if (TTF_SizeUTF8(fonts_[font].fill, part.c_str(), &w, &h) != 0) return -1;
    return w;
}

// The reference points into cache_ and holds only until the cache is next cleared, which a later
// Render may do.
const FontStore::Rendered& FontStore::Render(const Key& key) {
    auto found = cache_.find(key);
    if (found != cache_.end()) return found->second;
    // Emptied before the new entry goes in, so the reference returned below is never to a
    // destroyed texture.
    if (cache_.size() >= kMaxCachedTexts) ClearCache();
    const Font& font = fonts_[std::get<0>(key)];
    const std::string& text = std::get<1>(key);
    Rendered rendered;
    rendered.fill = RenderSolid(renderer_, font.fill, text, ToSdlColor(std::get<2>(key)));
    if (font.outline != nullptr) {
        rendered.outline = RenderSolid(renderer_, font.outline, text, ToSdlColor(std::get<3>(key)));
    }
    // Failed renders are stored as well, so a text that cannot be rendered is not tried again
    // every frame.
    return cache_.emplace(key, rendered).first->second;
}

bool FontStore::Draw(int x, int y, const char* text, std::uint32_t colour, int font,
                     std::uint32_t edgeColour, DrawTint tint) {
    if (font < 0 || font >= static_cast<int>(fonts_.size()) || text == nullptr) return false;
    const Font& f = fonts_[font];
    if (clear_ != nullptr) clear_->Flush();
    // Without an outline the edge colour is keyed as 0, so calls that differ only in it share one
    // entry.
    const Rendered& rendered =
        Render(Key{font, text, colour & 0xFFFFFFu, f.outline ? edgeColour & 0xFFFFFFu : 0u});
    auto put = [&](SDL_Texture* texture, int px, int py) {
        if (texture == nullptr) return;
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        // Set on every draw, because the tint is not in the key and the cached texture still
        // carries the last one.
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        const SDL_Rect dest{px, py, w, h};
        SDL_RenderCopy(renderer_, texture, nullptr, &dest);
    };
    // The outlined glyphs are `edge` pixels larger on every side.
    put(rendered.outline, x - f.edge, y - f.edge);
    put(rendered.fill, x, y);
    return true;
}

void FontStore::ClearCache() {
    for (auto& [key, rendered] : cache_) {
        if (rendered.fill != nullptr) SDL_DestroyTexture(rendered.fill);
        if (rendered.outline != nullptr) SDL_DestroyTexture(rendered.outline);
    }
    cache_.clear();
}

// The cache must go with the fonts: handles start again at 0, and old entries would show the
// former font's text.
void FontStore::Clear() {
    ClearCache();
    for (Font& font : fonts_) {
        if (font.fill != nullptr) TTF_CloseFont(font.fill);
        if (font.outline != nullptr) TTF_CloseFont(font.outline);
    }
    fonts_.clear();
}
