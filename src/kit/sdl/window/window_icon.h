// The window's icon, generated with the rest of the media.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// Loads icons/trishot-64.png from the media folders; without it the window
// simply has no icon.
void SetWindowIcon(SDL_Window* window, const std::vector<std::string>& mediaDirs);
