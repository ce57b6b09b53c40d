/*
 * Runs a small modal window with its own event loop until the user dismisses it. ShowFileErrorBox
 * finds a font, sizes the window from the text, then repeats draw, present and wait, passing
 * events to ClosesTheBox. FileErrorBoxButton supplies the button's rectangle to both the drawing
 * and the click test, so the two agree as long as the renderer's output has the box's size. One
 * pressed flag, owned by the loop, links mouse events to the button's look. Whatever was opened is
 * released at a single exit point, on failure as well.
 */
#include "kit/sdl/window/file_error_box.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "kit/sdl/pictures/png_file.h"
#include "kit/sdl/text/font_files.h"
#include "kit/sdl/text/fonts.h"

namespace {

constexpr int kMargin = 20;
constexpr int kLineGap = 8;
constexpr int kButtonWidth = 96;
constexpr int kFontPixels = 18;
constexpr SDL_Color kInk = {20, 20, 20, 255};
constexpr SDL_Color kPathInk = {40, 40, 110, 255};

// Gives 0 for empty text or a failed measurement, so such a line simply doesn't widen the box.
int TextWidth(TTF_Font* font, const std::string& utf8) {
    int w = 0;
    int h = 0;
    if (utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

void DrawLine(SDL_Renderer* renderer, TTF_Font* font, const std::string& utf8, SDL_Color ink, int x,
              int y) {
    if (utf8.empty()) return;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), ink);
    if (surface == nullptr) return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture != nullptr) {
        // The size comes from the surface, so the surface is freed only after the copy. Nothing is
        // cached: each redraw renders its text again.
        const SDL_Rect where = {x, y, surface->w, surface->h};
        SDL_RenderCopy(renderer, texture, nullptr, &where);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(surface);
}

// The box ends here for SIGTERM and SIGINT: nothing is left to save, and a
// service manager or a logout must not wait for a click.
extern "C" void EndAtOnce(int) {
    ::_exit(1);
}

// Holds the signal handlers for the length of a scope: the constructor installs EndAtOnce and
// keeps the previous actions, and the destructor puts them back. Copying is barred because a
// second destructor would restore them again.
class EndOnSignals {
  public:
    EndOnSignals() {
        // The word struct is needed, since the function sigaction hides the type of the same name.
        struct sigaction action = {};
        action.sa_handler = EndAtOnce;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, &oldTerm_);
        ::sigaction(SIGINT, &action, &oldInt_);
    }
    EndOnSignals(const EndOnSignals&) = delete;
    EndOnSignals& operator=(const EndOnSignals&) = delete;
    ~EndOnSignals() {
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
        ::sigaction(SIGINT, &oldInt_, nullptr);
    }

  private:
    struct sigaction oldTerm_ = {};
    struct sigaction oldInt_ = {};
};

// Must run after drawing and before SDL_RenderPresent, which leaves the back buffer's contents
// undefined. The size has to match the renderer's output, because the null rectangle reads all of
// it into the surface. When the surface can't be made, false comes back with the reason left
// untouched.
bool SavePicture(SDL_Renderer* renderer, SDL_Point size, const std::string& file,
                 std::string& why) {
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 24, SDL_PIXELFORMAT_RGB24);
    if (shot == nullptr) return false;
    // The surface's pitch is passed because rows may be padded: 321 pixels take 963 bytes but a
    // 964-byte row. The file is written only if the read succeeded.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                   shot->pitch) == 0 &&
              SavePngFile(shot, file, why);
    SDL_FreeSurface(shot);
    return ok;
}

// Tells whether this event dismisses the box, and updates the pressed flag, which must survive
// between calls. A click needs both its press and its release on the button: pressing there and
// letting go elsewhere clears the flag and leaves the box open.
bool ClosesTheBox(const SDL_Event& event, SDL_Point size, bool& pressed) {
    const SDL_Rect button = FileErrorBoxButton(size);
    switch (event.type) {
        case SDL_KEYDOWN:
            return event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER ||
                   event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_SPACE;
        case SDL_MOUSEBUTTONDOWN: {
            const SDL_Point at = {event.button.x, event.button.y};
            pressed = event.button.button == SDL_BUTTON_LEFT && SDL_PointInRect(&at, &button);
            return false;
        }
        case SDL_MOUSEBUTTONUP: {
            const SDL_Point at = {event.button.x, event.button.y};
            const bool click = pressed && SDL_PointInRect(&at, &button);
            pressed = false;
            return click;
        }
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_CLOSE;
        case SDL_QUIT:
            return true;
        default:
            return false;
    }
}

}  // namespace

SDL_Point FileErrorBoxSize(TTF_Font* font, const FileErrorBoxText& text) {
    const int line = TTF_FontLineSkip(font);
    // The last term sets a least width of 320 once the margins are added back.
    const int wide = std::max({TextWidth(font, text.message), TextWidth(font, text.path),
                               kButtonWidth, 320 - 2 * kMargin});
    // Top margin, two text lines with a gap, a margin, a button one line plus 12 high, and the
    // bottom margin. A line skip of 21 gives 143.
    return {wide + 2 * kMargin, kMargin + 2 * line + kLineGap + kMargin + line + 12 + kMargin};
}

SDL_Rect FileErrorBoxButton(SDL_Point size) {
    // Works the button's height back from the box's: for 143 it is 103 / 3 = 34, so the button
    // starts at 89, clear of the path's line, which ends at 70. Changing the height sum in
    // FileErrorBoxSize moves the button too.
    const int height = (size.y - 2 * kMargin) / 3;
    return {(size.x - kButtonWidth) / 2, size.y - kMargin - height, kButtonWidth, height};
}

void DrawFileErrorBox(SDL_Renderer* renderer, TTF_Font* font, const FileErrorBoxText& text,
                      bool buttonPressed) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_SetRenderDrawColor(renderer, 236, 236, 236, 255);
    SDL_RenderClear(renderer);
    const int line = TTF_FontLineSkip(font);
    DrawLine(renderer, font, text.message, kInk, kMargin, kMargin);
    DrawLine(renderer, font, text.path, kPathInk, kMargin, kMargin + line + kLineGap);
    const SDL_Rect button = FileErrorBoxButton({w, h});
    const Uint8 face = buttonPressed ? 200 : 250;
    SDL_SetRenderDrawColor(renderer, face, face, face, 255);
    SDL_RenderFillRect(renderer, &button);
    // The button has the focus: Return presses it. A double edge says so.
    SDL_SetRenderDrawColor(renderer, 60, 90, 170, 255);
    SDL_RenderDrawRect(renderer, &button);
    const SDL_Rect inner = {button.x + 1, button.y + 1, button.w - 2, button.h - 2};
    SDL_RenderDrawRect(renderer, &inner);
    // Centred by measured width and font height, so the label stays in the middle whichever face
    // was found.
    const int okWidth = TextWidth(font, "OK");
    DrawLine(renderer, font, "OK", kInk, button.x + (button.w - okWidth) / 2,
             button.y + (button.h - TTF_FontHeight(font)) / 2);
}

bool ShowFileErrorBox(const FileErrorBoxText& text, const std::string& pictureFile,
                      std::string& why) {
    // The path is drawn in the same face; a path in a script the face lacks
    // still gets the box, since its words are what the player must read.
    std::string file = FindFontFileCovering(text.caption + text.message + text.path + "OK");
    // The second try gives up only the path's glyphs; the caption and message must still be
    // covered, or the box is refused.
    if (file.empty()) file = FindFontFileCovering(text.caption + text.message + "OK");
    if (file.empty()) {
        why = "no installed font has the Japanese glyphs (fonts-ipafont-gothic has them)";
        return false;
    }
    // Remembers whether SDL_ttf was started here, so that the end shuts it down only in that case
    // and a caller already using it keeps it.
    const bool ttfStarted = TTF_WasInit() == 0;
    if (ttfStarted && TTF_Init() != 0) {
        why = std::string("cannot start font rendering: ") + TTF_GetError();
        return false;
    }
    TTF_Font* font = OpenFontForPixelHeight(file, kFontPixels);
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool shown = false;
    if (font == nullptr) {
        why = "cannot open " + file + ": " + TTF_GetError();
    } else {
        const SDL_Point size = FileErrorBoxSize(font, text);
        window = SDL_CreateWindow(text.caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, size.x, size.y, SDL_WINDOW_SHOWN);
        if (window != nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        // One test covers both failures: without a window no renderer is attempted and the pointer
        // stays null.
        if (renderer == nullptr) {
            why = std::string("cannot open the box's window: ") + SDL_GetError();
        } else {
            // From here the result is true, even if the picture can't be saved: its error is
            // dropped and saving is tried again on the next pass.
            shown = true;
            // Lives until the loop ends, so the earlier signal handling is back before the window
            // is torn down.
            const EndOnSignals endOnSignals;
            SDL_RaiseWindow(window);
            bool pressed = false;
            bool saved = pictureFile.empty();
            for (bool open = true; open;) {
                DrawFileErrorBox(renderer, font, text, pressed);
                if (!saved) {
                    std::string error;
                    saved = SavePicture(renderer, size, pictureFile, error);
                }
                SDL_RenderPresent(renderer);
                SDL_Event event;
                // With no event for 250 ms the box is drawn again anyway. Otherwise the inner loop
                // empties the queue first, so a burst of events costs one redraw.
                if (SDL_WaitEventTimeout(&event, 250) == 0) continue;
                do {
                    // Keys count from any window: the game's, behind, has nothing left to do.
                    if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN ||
                        event.window.windowID == SDL_GetWindowID(window)) {
                        // Once an event has closed the box, later ones in the queue are still
                        // taken out but can't reopen it, as the test stops at open being false.
                        open = open && !ClosesTheBox(event, size, pressed);
                    }
                } while (SDL_PollEvent(&event) != 0);
            }
        }
    }
    // The renderer goes before its window and the font before TTF_Quit; the null checks let the
    // failure paths share this exit.
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (font != nullptr) TTF_CloseFont(font);
    if (ttfStarted && TTF_WasInit() != 0) TTF_Quit();
    return shown;
}
