#include "kit/sdl/video/renderer_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace {

constexpr char kSoftwareDriver[] = "software";

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool HintGiven(const char* name) {
    const char* value = SDL_GetHint(name);
    return value != nullptr && *value != '\0';
}

std::string RendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) return "";
    return info.name != nullptr ? info.name : "";
}

// GL_RENDERER of the context current on this thread: the one a GL renderer
// just made.
std::string CurrentGlRenderer() {
    if (SDL_GL_GetCurrentContext() == nullptr) return "";
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

int DriverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

// Only the software renderer draws into the window surface; a default, so
// SDL_FRAMEBUFFER_ACCELERATION in the environment wins.
void UsePlainWindowSurface() {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    static constexpr std::array<std::string_view, 5> kCpuRasterisers = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic"};
    const std::string lower = Lower(glRenderer);
    return std::any_of(kCpuRasterisers.begin(), kCpuRasterisers.end(), [&](std::string_view name) {
        return lower.find(name) != std::string::npos;
    });
}

bool HasGpuDevice() {
#ifdef __linux__
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
    std::filesystem::directory_iterator dri("/dev/dri", ec);
    return !ec && dri != std::filesystem::directory_iterator();
#else
    return true;
#endif
}

SDL_Renderer* CreateHardwareRenderer(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) return nullptr;
    // Only the GL renderers can say what rasterises; others are taken as hardware.
    if (RendererName(renderer).rfind("opengl", 0) == 0 &&
        IsSoftwareRasteriser(CurrentGlRenderer())) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return renderer;
}

SDL_Renderer* CreateSoftwareWindowRenderer(SDL_Window* window) {
    UsePlainWindowSurface();
    // No vsync: a plain surface cannot wait for the refresh, and SDL's
    // stand-in (a fixed 16 ms delay) would fight the flip pacer.
    return SDL_CreateRenderer(window, DriverIndex(kSoftwareDriver), 0);
}

ChosenRenderer ChooseWindowRenderer(SDL_Window* window, std::string& error) {
    ChosenRenderer chosen;
    UsePlainWindowSurface();
    if (HintGiven(SDL_HINT_RENDER_DRIVER)) {
        // The player's choice: SDL takes the named driver first.
        chosen.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    } else if (HasGpuDevice()) {
        chosen.renderer = CreateHardwareRenderer(window);
    }
    if (chosen.renderer == nullptr) chosen.renderer = CreateSoftwareWindowRenderer(window);
    if (chosen.renderer == nullptr) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return chosen;
    }
    chosen.name = RendererName(chosen.renderer);
    chosen.software = chosen.name == kSoftwareDriver;
    return chosen;
}
