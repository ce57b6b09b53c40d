// The file-error box on Linux, drawn by the kit itself: SDL's X11 box draws
// with X core fonts, which garble Japanese on most desktops, and it ignores
// SIGTERM while it waits. This one draws with a face that has the glyphs
// (fontconfig), names the failing file's full path, and has one OK button.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

struct FileErrorBoxText {
    std::string caption;  // the window's title
    std::string message;
    std::string path;  // the failing file on this machine
};

// Draws the box's picture on `renderer` (sized by FileErrorBoxSize) in `font`.
void DrawFileErrorBox(SDL_Renderer* renderer, TTF_Font* font, const FileErrorBoxText& text,
                      bool buttonPressed);
// The box's size in pixels for this text in this font.
SDL_Point FileErrorBoxSize(TTF_Font* font, const FileErrorBoxText& text);
// Where the OK button is in a box of this size.
SDL_Rect FileErrorBoxButton(SDL_Point size);

// Shows the box until Return, Escape, a click on OK or the window's close;
// SIGTERM and SIGINT end the program at once with status 1. When `pictureFile`
// is not empty the box's picture is saved there once drawn (for tests).
// False, with the reason, when no face has the glyphs or no window can be
// made: the caller then falls back to SDL's box.
bool ShowFileErrorBox(const FileErrorBoxText& text, const std::string& pictureFile,
                      std::string& why);
