/*
 * Keeps a growing text and draws it from one texture per line. Append only marks the text dirty,
 * and the next Draw rebuilds every line, so several appends in a frame cost one rebuild. The font
 * is opened by the first rebuild and kept until Clear, which must run while the renderer and
 * SDL_ttf are still up.
 */
#include "kit/sdl/text/debug_text.h"

#include "kit/sdl/text/font_files.h"
#include "kit/sdl/text/fonts.h"

namespace {

constexpr int kDebugPixels = 16;

}  // namespace

void DebugText::Append(const char* text) {
    if (text == nullptr || *text == '\0') return;
    text_ += text;
    dirty_ = true;
}

void DebugText::Rebuild() {
    for (SDL_Texture* line : lines_) {
        if (line != nullptr) SDL_DestroyTexture(line);
    }
    lines_.clear();
    dirty_ = false;
    if (font_ == nullptr) {
        // dirty_ is already false here, so a font that fails to open is tried again after the next
        // Append, not every frame.
        font_ = OpenFontForPixelHeight(FindFontFile("monospace", false, false), kDebugPixels);
        if (font_ == nullptr) return;
        lineHeight_ = TTF_FontLineSkip(font_);
    }
    size_t start = 0;
    // At `<=` a trailing newline still gives its empty last line: "a\n" makes two entries, the
    // second nullptr.
    while (start <= text_.size()) {
        size_t end = text_.find('\n', start);
        if (end == std::string::npos) end = text_.size();
        const std::string line = text_.substr(start, end - start);
        SDL_Texture* texture = nullptr;
        if (!line.empty()) {
            SDL_Surface* surface =
                TTF_RenderUTF8_Solid(font_, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (surface != nullptr) {
                texture = SDL_CreateTextureFromSurface(renderer_, surface);
                SDL_FreeSurface(surface);
            }
        }
        lines_.push_back(texture);
        start = end + 1;
    }
}

void DebugText::Draw() {
    if (text_.empty()) return;
    if (dirty_) Rebuild();
    if (clear_ != nullptr) clear_->Flush();
    int y = 0;
    for (SDL_Texture* line : lines_) {
        if (line != nullptr) {
            int w = 0, h = 0;
            SDL_QueryTexture(line, nullptr, nullptr, &w, &h);
            const SDL_Rect dest{0, y, w, h};
            SDL_RenderCopy(renderer_, line, nullptr, &dest);
        }
        y += lineHeight_;
    }
}

void DebugText::Clear() {
    for (SDL_Texture* line : lines_) {
        if (line != nullptr) SDL_DestroyTexture(line);
    }
    lines_.clear();
    if (font_ != nullptr) TTF_CloseFont(font_);
    font_ = nullptr;
    text_.clear();
}
