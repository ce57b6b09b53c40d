#include "kit/sdl/window/window_modes.h"

namespace {

// A drag sends a stream of sizes: report the size once it has held this long.
constexpr Uint32 kResizeSettleMs = 300;

}  // namespace

WindowModes::WindowModes(SDL_Window* window, const KitWindowSettings& start, Changed changed)
    : window_(window), settings_(start), changed_(std::move(changed)) {}

void WindowModes::ToggleFullscreen() {
    const KitWindowSettings before = settings_;
    const bool fullscreen = !settings_.fullscreen;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return;  // the window stays as it was, and so does what is remembered
    }
    settings_.fullscreen = fullscreen;
    if (!fullscreen) {
        // Back to the size the player had before, whatever the window
        // system did while the window covered the screen.
        SDL_SetWindowSize(window_, settings_.width, settings_.height);
    }
    if (changed_) changed_(before, settings_);
}

void WindowModes::SetScaleMode(KitScaleMode mode) {
    if (settings_.scaleMode == mode) return;
    const KitWindowSettings before = settings_;
    settings_.scaleMode = mode;
    if (changed_) changed_(before, settings_);
}

bool WindowModes::OnEvent(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        cursor_.OnMotion(SDL_GetTicks());
        return false;
    }
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0 &&
                !settings_.fullscreen) {
                sizePending_ = true;
                sizeChangedMs_ = SDL_GetTicks();
            }
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
            return true;
        default:
            return false;
    }
}

void WindowModes::Update() {
    const Uint32 now = SDL_GetTicks();
    if (sizePending_ && now - sizeChangedMs_ >= kResizeSettleMs) {
        sizePending_ = false;
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (!settings_.fullscreen && w > 0 && h > 0 &&
            (w != settings_.width || h != settings_.height)) {
            const KitWindowSettings before = settings_;
            settings_.width = w;
            settings_.height = h;
            if (changed_) changed_(before, settings_);
        }
    }
    const int show = cursor_.Visible(now, settings_.fullscreen) ? SDL_ENABLE : SDL_DISABLE;
    if (show != cursorShown_) {
        SDL_ShowCursor(show);
        cursorShown_ = show;
    }
}
