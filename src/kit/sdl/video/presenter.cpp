/*
 * Between frames the renderer's target is a 640x480 canvas texture, so game drawing collects there
 * instead of on the output. Compose switches the target to the output, scales the canvas into the
 * rectangle PlaceCanvas computes, and adds the overlays or the pause caption. It leaves the output
 * as the target, so Show and SaveOutputPng each switch back to the canvas when done. Open has to
 * succeed before any of this, and Prepare has to come before Show.
 */
#include "kit/sdl/video/presenter.h"

#include <algorithm>

#include "kit/sdl/pictures/png_file.h"
#include "kit/sdl/text/font_files.h"
#include "kit/sdl/text/fonts.h"
#include "kit/sdl/video/video.h"

namespace {

// How much of the last frame shows through while paused (of 255).
constexpr Uint8 kPausedBrightness = 96;
// The caption's height in canvas pixels; it grows with the canvas.
constexpr int kCaptionPixels = 64;
constexpr int kNotePixels = 28;

}  // namespace

// For 1920x1080, integer mode takes min(3, 2) = 2 and gives 1280x960 at (320, 60), while fit gives
// 1440x1080 at (240, 0). For 500x400 the whole multiple is 0, so integer mode also falls through
// to the fit branches and gives 500x375 at (0, 12).
SDL_Rect PlaceCanvas(int outW, int outH, KitScaleMode mode) {
    SDL_Rect place{0, 0, kScreenWidth, kScreenHeight};
    // An output without area gets the canvas at its own size, so callers scaling by the result
    // never see a zero width or height.
    if (outW <= 0 || outH <= 0) return place;
    const int whole = std::min(outW / kScreenWidth, outH / kScreenHeight);
    if (mode == KitScaleMode::kInteger && whole >= 1) {
        place.w = kScreenWidth * whole;
        place.h = kScreenHeight * whole;
    } else if (static_cast<long long>(outW) * kScreenHeight <=
               static_cast<long long>(outH) * kScreenWidth) {
        place.w = outW;  // the width limits
        place.h = static_cast<int>(static_cast<long long>(outW) * kScreenHeight / kScreenWidth);
    } else {
        place.h = outH;
        place.w = static_cast<int>(static_cast<long long>(outH) * kScreenWidth / kScreenHeight);
    }
    place.x = (outW - place.w) / 2;
    place.y = (outH - place.h) / 2;
    return place;
}

Presenter::~Presenter() {
    // The textures belong to the renderer, so it must still exist here; it is pointed away from
    // the canvas before the canvas is destroyed.
    if (renderer_ != nullptr && SDL_GetRenderTarget(renderer_) == canvas_) {
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    if (caption_ != nullptr) SDL_DestroyTexture(caption_);
    if (noteLabel_ != nullptr) SDL_DestroyTexture(noteLabel_);
    if (canvas_ != nullptr) SDL_DestroyTexture(canvas_);
}

bool Presenter::Open(std::string& error) {
    canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                kScreenWidth, kScreenHeight);
    if (canvas_ == nullptr) {
        error = std::string("cannot create the canvas: ") + SDL_GetError();
        return false;
    }
    // The canvas is the screen: its alpha (which blended draws leave below 255)
    // must not show through to the black bars behind it.
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    if (SDL_SetRenderTarget(renderer_, canvas_) != 0) {
        error = std::string("cannot draw to the canvas: ") + SDL_GetError();
        return false;
    }
    // A new texture's contents are undefined, so the canvas starts out black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // SDL's GL renderers hand the drawing to the driver, which does it at the
    // swap unless asked to finish; the context is the renderer's own.
    SDL_RendererInfo info;
    // Comparing six characters also matches the GL ES renderers' names. For other renderers
    // glFinish_ stays null and Prepare only flushes.
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
        SDL_strncmp(info.name, "opengl", 6) == 0) {
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
    return true;
}

void Presenter::Compose(bool paused, bool forScreen) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int outW = 0;
    int outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) {
        outW = kScreenWidth;
        outH = kScreenHeight;
    }
    const SDL_Rect place = PlaceCanvas(outW, outH, mode_);
    SDL_SetTextureScaleMode(
        canvas_, mode_ == KitScaleMode::kFit ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Set on every call because the colour mod sticks to the texture: without the 255 the picture
    // would stay dim after a pause.
    const Uint8 level = paused ? kPausedBrightness : 255;
    SDL_SetTextureColorMod(canvas_, level, level, level);
    SDL_RenderCopy(renderer_, canvas_, nullptr, &place);
    // The theatre's bar under the pause menu, which must stay readable.
    if (overScreen && forScreen && !paused) overScreen(outW, outH, place);
    if (overOutput) overOutput(outW, outH);
    // The overlay is asked only while paused; the caption appears when none is set or it returns
    // false.
    if (paused && !(overlay_ && overlay_(place))) DrawCaption(place);
}

// The caller owns the returned texture and keeps it, so the font is opened and closed for each
// label made.
SDL_Texture* Presenter::MakeLabel(const char* text, int pixels) const {
    SDL_Texture* label = nullptr;
    TTF_Font* font = OpenFontForPixelHeight(FindFontFile("sans", true, false), pixels);
    if (font == nullptr) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    if (surface != nullptr) {
        label = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    TTF_CloseFont(font);
    return label;
}

// The label's own size counts as canvas pixels: with the canvas placed at 1280x960, a 200x40 label
// is drawn 400x80.
void Presenter::DrawLabel(SDL_Texture* label, const SDL_Rect& place, int y) const {
    int w = 0;
    int h = 0;
    SDL_QueryTexture(label, nullptr, nullptr, &w, &h);
    SDL_Rect at;
    at.w = w * place.w / kScreenWidth;
    at.h = h * place.h / kScreenHeight;
    at.x = place.x + (place.w - at.w) / 2;
    at.y = y < 0 ? place.y + (place.h - at.h) / 2 : place.y + y * place.h / kScreenHeight;
    SDL_RenderCopy(renderer_, label, nullptr, &at);
}

// An unchanged note returns early and keeps its texture, so repeated calls cost no text rendering.
bool Presenter::SetPauseNote(const std::string& note) {
    if (note == note_) return false;
    note_ = note;
    if (noteLabel_ != nullptr) SDL_DestroyTexture(noteLabel_);
    noteLabel_ = note_.empty() ? nullptr : MakeLabel(note_.c_str(), kNotePixels);
    return true;
}

// The caption is tried once, so a missing font isn't looked up again each paused frame. The note's
// top is (480 + 64) / 2 + 24 = 296, just under a caption reaching at most 240 + 48 = 288.
void Presenter::DrawCaption(const SDL_Rect& place) {
    if (!captionTried_) {
        captionTried_ = true;
        caption_ = MakeLabel("PAUSED", kCaptionPixels);
    }
    if (caption_ != nullptr) DrawLabel(caption_, place, -1);
    // Below the caption, which is centred and at most kCaptionPixels and a half high.
    if (noteLabel_ != nullptr)
        DrawLabel(noteLabel_, place, (kScreenHeight + kCaptionPixels) / 2 + 24);
}

void Presenter::Prepare(bool paused) {
    Compose(paused, true);
    // The flush hands SDL's batched draws to the driver; glFinish then blocks until they are done.
    SDL_RenderFlush(renderer_);
    if (glFinish_ != nullptr) glFinish_();
}

void Presenter::Show() {
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
}

bool Presenter::SaveOutputPng(const std::string& path, std::string& error) {
    // Composed afresh and read before any present, since the back buffer's contents can't be
    // relied on after one.
    Compose(false, false);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    bool ok = false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 24, SDL_PIXELFORMAT_RGB24);
    if (shot == nullptr) {
        error = SDL_GetError();
    } else if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                    shot->pitch) != 0) {
        error = std::string("cannot read the output: ") + SDL_GetError();
    } else {
        ok = SavePngFile(shot, path, error);
    }
    if (shot != nullptr) SDL_FreeSurface(shot);
    // Reached on failure too, so later game drawing goes to the canvas again.
    SDL_SetRenderTarget(renderer_, canvas_);
    return ok;
}
