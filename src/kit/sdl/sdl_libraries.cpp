/*
 * Ties each started SDL library to a movable guard. A factory starts its library and returns a
 * guard holding the matching stop call, or sets `error` and returns an empty one. Release makes
 * that call at most once.
 */
#include "kit/sdl/sdl_libraries.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <utility>

SdlLibraryGuard::SdlLibraryGuard(SdlLibraryGuard&& other) noexcept
    : stop_(std::exchange(other.stop_, nullptr)), flags_(other.flags_) {}

SdlLibraryGuard& SdlLibraryGuard::operator=(SdlLibraryGuard&& other) noexcept {
    if (this != &other) {
        // Stops what this guard held before taking over the other's. Without the self-check above,
        // a self-move would stop its own library.
        Release();
        stop_ = std::exchange(other.stop_, nullptr);
        flags_ = other.flags_;
    }
    return *this;
}

void SdlLibraryGuard::Release() {
    // stop_ is emptied before the call, so a second Release does nothing.
    if (stop_ != nullptr) std::exchange(stop_, nullptr)(flags_);
}

SdlLibraryGuard SdlLibraryGuard::Subsystem(Uint32 flags, const char* what, std::string& error) {
    if (SDL_InitSubSystem(flags) != 0) {
        error = std::string("cannot start ") + what + ": " + SDL_GetError();
        return {};
    }
    return {[](Uint32 started) { SDL_QuitSubSystem(started); }, flags};
}

SdlLibraryGuard SdlLibraryGuard::PngLoading(std::string& error) {
    // IMG_Init answers with the formats that are ready, so the PNG bit is what tells success.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        error = std::string("cannot start PNG loading: ") + IMG_GetError();
        return {};
    }
    return {[](Uint32) { IMG_Quit(); }, 0};
}

SdlLibraryGuard SdlLibraryGuard::FontRendering(std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("cannot start font rendering: ") + TTF_GetError();
        return {};
    }
    return {[](Uint32) { TTF_Quit(); }, 0};
}
