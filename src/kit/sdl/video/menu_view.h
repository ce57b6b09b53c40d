// Draws the pause menu over the dimmed canvas at the output's own resolution:
// its text is rendered at the size it appears, so it is sharp at any scale and
// in fullscreen. The highlighted line is in the highlight colour with a marker
// beside it, so it is plain to see without colour too.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "kit/menu/pause_menu.h"

// A tap on the output at (x, y), with the canvas at `place`: the line of the menu's page it
// lands on and what it does there (choose it; on a value's line, lower or raise it).
struct MenuTap {
    int line;
    MenuInput input;
};
std::optional<MenuTap> MenuTapAt(const SDL_Rect& place, const PauseMenu& menu, int x, int y);

class MenuView {
  public:
    explicit MenuView(SDL_Renderer* renderer) : renderer_(renderer) {}
    MenuView(const MenuView&) = delete;
    MenuView& operator=(const MenuView&) = delete;
    ~MenuView() { Forget(); }

    // `place`: where the canvas lies on the output (the menu is laid out in
    // canvas units and scaled with it).
    void Draw(const SDL_Rect& place, const PauseMenu& menu);

  private:
    struct Colour {
        Uint8 r, g, b;
    };
    // `text` at `canvasPixels` high, left edge at canvas x (-1: centred), top at canvas y.
    void Text(const std::string& text, int canvasPixels, int x, int y, Colour colour);
    void Marker(int x, int y, int size);
    SDL_Texture* Label(const std::string& text, int outputPixels, Colour colour);
    void Forget();

    SDL_Renderer* renderer_;
    SDL_Rect place_{0, 0, 640, 480};
    std::map<std::tuple<std::string, int, Uint32>, SDL_Texture*> labels_;
    int labelsFor_ = 0;  // the canvas height the labels were rendered for
    bool fontMissing_ = false;
};
