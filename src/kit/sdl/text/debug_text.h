// The debug print: text appended by PrintDebugText, drawn white at the top
// left over every later frame, broken into lines only at '\n'.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "kit/sdl/video/deferred_clear.h"

class DebugText {
  public:
    // Draws are reported to `clear` when given.
    explicit DebugText(SDL_Renderer* renderer, DeferredClear* clear = nullptr)
        : renderer_(renderer), clear_(clear) {}
    DebugText(const DebugText&) = delete;
    DebugText& operator=(const DebugText&) = delete;
    ~DebugText() { Clear(); }

    void Append(const char* text);
    const std::string& Text() const { return text_; }
    // Draws the log over whatever is in the back buffer.
    void Draw();
    void Clear();

  private:
    void Rebuild();

    SDL_Renderer* renderer_;
    DeferredClear* clear_;
    TTF_Font* font_ = nullptr;
    std::string text_;
    bool dirty_ = false;
    std::vector<SDL_Texture*> lines_;  // one per line; nullptr for an empty line
    int lineHeight_ = 0;
};
