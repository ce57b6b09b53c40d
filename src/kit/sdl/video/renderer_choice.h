// Which renderer a window gets, by what it really is: a hardware one where
// there is one; where the only accelerated renderer rasterises on the CPU,
// SDL's software renderer on a plain window surface, which costs far less
// than pushing its pixels through that emulated GL. SDL_RENDER_DRIVER and
// SDL_FRAMEBUFFER_ACCELERATION still override.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

// A GL_RENDERER string naming a rasteriser that runs on the CPU (Mesa's
// llvmpipe, softpipe and swrast, Windows' GDI fallback).
bool IsSoftwareRasteriser(std::string_view glRenderer);

// Whether this machine has a device a hardware renderer could run on. Linux:
// a DRM or NVIDIA device node (without one, GL can only be a CPU rasteriser).
// Elsewhere: assumed yes, and the renderer is judged once made.
bool HasGpuDevice();

struct ChosenRenderer {
    SDL_Renderer* renderer = nullptr;
    std::string name;       // SDL's render driver name
    bool software = false;  // pixels drawn by the CPU into the window surface
};

// The renderer for `window` (vsync requested where it can exist); a null
// renderer with SDL's reason in `error` when none can be made.
ChosenRenderer ChooseWindowRenderer(SDL_Window* window, std::string& error);

// The accelerated renderer SDL picks, unless it is a CPU rasteriser (then
// destroyed, and null is returned).
SDL_Renderer* CreateHardwareRenderer(SDL_Window* window);

// SDL's software renderer on the window's plain (unaccelerated) surface.
SDL_Renderer* CreateSoftwareWindowRenderer(SDL_Window* window);
