// Draws the touch controls on the output at its own resolution, after the
// canvas is placed (so never on the canvas, and never in a screenshot): the
// stick's ring where the thumb landed (or at rest), its knob under the thumb,
// the buttons with their keys' letters, the pause button's two bars. Held
// controls are lit. The opacity is the player's setting.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <utility>

#include "kit/touch/touch_pad.h"

class TouchView {
  public:
    explicit TouchView(SDL_Renderer* renderer) : renderer_(renderer) {}
    TouchView(const TouchView&) = delete;
    TouchView& operator=(const TouchView&) = delete;
    ~TouchView();

    // Draws `pad` as its layout places it, on the render target now (the output).
    void Draw(const TouchPad& pad);

  private:
    void Disc(int cx, int cy, int radius, SDL_Color colour);
    void Ring(int cx, int cy, int radius, int width, SDL_Color colour);
    void Letter(const char* text, int cx, int cy, int pixels, Uint8 alpha);
    void PauseBars(int cx, int cy, int radius, SDL_Color colour);

    SDL_Renderer* renderer_;
    std::map<std::pair<std::string, int>, SDL_Texture*> letters_;
    bool fontMissing_ = false;
};
