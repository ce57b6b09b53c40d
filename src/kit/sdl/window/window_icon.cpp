/*
 * Looks the icon's picture up in the media folders and hands it to the window; a step that fails
 * returns quietly and leaves the window as it was.
 */
#include "kit/sdl/window/window_icon.h"

#include <SDL_image.h>

#include "kit/sdl_kit.h"

namespace {

constexpr char kIconPath[] = "media\\icons\\trishot-64.png";

}  // namespace

void SetWindowIcon(SDL_Window* window, const std::vector<std::string>& mediaDirs) {
    if (window == nullptr) return;
    const std::string file = ResolveMediaPath(kIconPath, mediaDirs);
    if (file.empty()) return;
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    // SDL has made its own copy of the picture by now, so the surface is ours to free.
    SDL_FreeSurface(icon);
}
