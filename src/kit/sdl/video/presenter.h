// Puts the game's 640x480 canvas on whatever output the renderer has: a
// window of any size (in pixels, so high-DPI screens get their full detail)
// or, in tests, an offscreen surface several times the canvas.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <utility>

#include "kit/sdl_kit.h"

// Where the canvas goes on an output of outW x outH pixels. Integer: the
// largest whole multiple that fits, centred (a smaller output than the canvas
// shrinks it aspect-correct instead, so nothing is cut off). Fit: the largest
// aspect-correct size, centred.
SDL_Rect PlaceCanvas(int outW, int outH, KitScaleMode mode);

class Presenter {
  public:
    Presenter(SDL_Renderer* renderer, KitScaleMode mode) : renderer_(renderer), mode_(mode) {}
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;
    ~Presenter();

    // Creates the canvas and makes it the render target; false with the reason.
    bool Open(std::string& error);
    void SetMode(KitScaleMode mode) { mode_ = mode; }
    // A line under the pause caption saying why the game paused by itself
    // ("controller disconnected"); "" for none.
    bool SetPauseNote(const std::string& note);  // true when it changed
    KitScaleMode Mode() const { return mode_; }
    // Drawn over the paused picture, on the output, given where the canvas lies
    // there (the pause menu); true when it drew, false for the caption instead.
    using PausedOverlay = std::function<bool(const SDL_Rect& canvasPlace)>;
    void SetPausedOverlay(PausedOverlay overlay) { overlay_ = std::move(overlay); }
    // Drawn over the output (outW x outH pixels) after the canvas is placed: the theatre's bar.
    std::function<void(int outW, int outH)> overOutput;
    // Drawn over the output on the screen only, never while paused nor in SaveOutputPng,
    // given where the canvas lies: the touch controls.
    std::function<void(int outW, int outH, const SDL_Rect& canvasPlace)> overScreen;

    // Shows the canvas on the output; `paused` dims it under a "PAUSED" caption.
    // The canvas stays the render target afterwards and keeps its picture.
    void Present(bool paused) {
        Prepare(paused);
        Show();
    }
    // Present in two steps. Prepare composes the output and has the renderer
    // draw all of it now (a GL driver included: on a software rasteriser that
    // takes 3 to 6 ms); Show then only swaps it onto the screen. So a frame
    // shown at its deadline appears when it is due, however long it took to draw.
    void Prepare(bool paused);
    void Show();
    // What Present would show, as a PNG of the whole output.
    bool SaveOutputPng(const std::string& path, std::string& error);

  private:
    // `forScreen`: what the screen shows, the touch controls included; false for a PNG.
    void Compose(bool paused, bool forScreen);
    void DrawCaption(const SDL_Rect& canvasPlace);
    // `text` rendered white at `pixels` canvas pixels high; nullptr without a font.
    SDL_Texture* MakeLabel(const char* text, int pixels) const;
    // `label` centred across the canvas with its top `y` canvas pixels down (-1: centred).
    void DrawLabel(SDL_Texture* label, const SDL_Rect& canvasPlace, int y) const;

    SDL_Renderer* renderer_;
    KitScaleMode mode_;
    SDL_Texture* canvas_ = nullptr;
    SDL_Texture* caption_ = nullptr;
    bool captionTried_ = false;
    std::string note_;
    SDL_Texture* noteLabel_ = nullptr;
    PausedOverlay overlay_;
    void (*glFinish_)() = nullptr;  // the GL renderer's, to finish drawing in Prepare
};
