// The theatre's bar: where the shown frame is in the run, drawn along the
// bottom of the output at the output's own resolution, over the placed
// canvas (so never in a screenshot of the canvas). The presenter calls it
// after placing the canvas; it owns its font and label, and goes with the presenter.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "kit/viewer_port.h"

// "1:02.5": minutes, seconds and tenths.
std::string BarTime(std::int64_t ms);
// The bar's text: time, iteration, scene, speed and whether paused or at the end.
std::string BarText(const TheatreBarView& bar);
// The line of hints over the bar while paused; "" while playing.
std::string BarHints(const TheatreBarView& bar);

// Where the bar lies on an outW x outH output, in its pixels: its top, and its track's ends.
struct TheatreBarPlace {
    int top, trackLeft, trackRight;
};
TheatreBarPlace TheatreBarPlaceOn(int outW, int outH);

class TheatreBar {
  public:
    explicit TheatreBar(SDL_Renderer* renderer) : renderer_(renderer) {}
    TheatreBar(const TheatreBar&) = delete;
    TheatreBar& operator=(const TheatreBar&) = delete;
    ~TheatreBar();

    // Draws `bar` on the output (outW x outH pixels), the render target now.
    void Draw(const TheatreBarView& bar, int outW, int outH);
    // A short note ("screenshot saved: ...") at the output's top left, on a dark box.
    void DrawNote(const std::string& note, int outH);

  private:
    // A line of text rendered once and drawn until it changes.
    struct Label {
        SDL_Texture* texture = nullptr;
        std::string text;
    };
    void DrawLabel(Label& label, const std::string& text, int x, int y, int pixels);

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    int fontPixels_ = 0;
    Label status_;
    Label hints_;
    Label note_;
};
