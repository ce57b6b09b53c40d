/*
 * Opens and owns the drawing target, either a window or an offscreen surface, together with its
 * renderer and the deferred clear. Clear only files a request; Present, SavePng and FlushClear
 * carry out one that is still waiting. After either way of opening, renderer_ and clear_ are both
 * set, and Close drops both, so checking renderer_ is enough before using clear_.
 */
#include "kit/sdl/video/video.h"

#include "kit/sdl/pictures/png_file.h"
#include "kit/sdl/video/renderer_choice.h"

// Call Close before opening again, as the handles are overwritten here. The fullscreen flag is the
// desktop kind, which keeps the display's mode and scales to it.
bool VideoTarget::OpenWindow(const char* title, int width, int height, bool fullscreen,
                             std::string& error, bool hidden) {
    // Hidden until its renderer is attached: a GL renderer makes SDL re-create
    // the window, which would otherwise be mapped twice.
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (window_ == nullptr) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    // On failure this has already filled in `error`; Close then releases the window made above.
    const ChosenRenderer chosen = ChooseWindowRenderer(window_, error);
    if (chosen.renderer == nullptr) {
        Close();
        return false;
    }
    renderer_ = chosen.renderer;
    rendererName_ = chosen.name;
    softwareRenderer_ = chosen.software;
    clear_ = std::make_unique<DeferredClear>(renderer_, kScreenWidth, kScreenHeight);
    // A GL back buffer starts undefined; every target starts black.
    Clear();
    if (!hidden) SDL_ShowWindow(window_);
    return true;
}

// An outputScale of 3 gives a 1920x1440 surface. The renderer draws straight into surface_, which
// must stay alive as long as the renderer does.
bool VideoTarget::OpenOffscreen(std::string& error, int outputScale) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(
        0, kScreenWidth * outputScale, kScreenHeight * outputScale, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) {
        error = std::string("cannot create the offscreen target: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    rendererName_ = "software";
    softwareRenderer_ = true;
    clear_ = std::make_unique<DeferredClear>(renderer_, kScreenWidth, kScreenHeight);
    return true;
}

// Goes in reverse order of creation: the clear works through the renderer, and the renderer draws
// on the window or surface. The pointers are nulled so that a second call, such as the
// destructor's, does nothing.
void VideoTarget::Close() {
    clear_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    window_ = nullptr;
    surface_ = nullptr;
    rendererName_.clear();
    softwareRenderer_ = false;
}

// Also 0 for an offscreen target, which has no display, so callers must not divide by it
// unchecked.
int VideoTarget::ReportedRefreshHz() const {
    if (window_ == nullptr) return 0;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void VideoTarget::Clear() {
    if (clear_) clear_->Request();
}

// A window surface belongs to its window and must not be freed here. With a hardware renderer, or
// when no surface can be had, the answer is ARGB8888.
Uint32 VideoTarget::OpaqueTextureFormat() const {
    if (softwareRenderer_) {
        SDL_Surface* target = surface_;
        if (target == nullptr && window_ != nullptr) target = SDL_GetWindowSurface(window_);
        if (target != nullptr) return target->format->format;
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

void VideoTarget::FlushClear() {
    if (clear_) clear_->Flush();
}

// A clear still waiting has to land first, or a frame with no draws would show old contents.
void VideoTarget::Present() {
    if (renderer_ == nullptr) return;
    clear_->Flush();
    SDL_RenderPresent(renderer_);
}

bool VideoTarget::SavePng(const std::string& path, std::string& error) {
    if (renderer_ == nullptr) {
        error = "no drawing target";
        return false;
    }
    clear_->Flush();
    // Opaque draws may leave alpha below 255 in the target; a screenshot is
    // what the screen shows, so save plain RGB.
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 24, SDL_PIXELFORMAT_RGB24);
    if (shot == nullptr) {
        error = SDL_GetError();
        return false;
    }
    // From here `ok` holds the read's result, then the file's, so the surface is freed on one path
    // for both outcomes.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                   shot->pitch) == 0;
    if (!ok) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
    } else {
        ok = SavePngFile(shot, path, error);
    }
    SDL_FreeSurface(shot);
    return ok;
}
