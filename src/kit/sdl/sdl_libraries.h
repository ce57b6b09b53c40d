// The SDL libraries the kit starts (SDL's subsystems, SDL_image's PNG
// loading, SDL_ttf) held as guards: each one started is stopped exactly once,
// when its guard goes, so a start that fails halfway stops what it had.
#pragma once

#include <SDL.h>

#include <string>

class SdlLibraryGuard {
  public:
    SdlLibraryGuard() = default;
    SdlLibraryGuard(SdlLibraryGuard&& other) noexcept;
    SdlLibraryGuard& operator=(SdlLibraryGuard&& other) noexcept;
    SdlLibraryGuard(const SdlLibraryGuard&) = delete;
    SdlLibraryGuard& operator=(const SdlLibraryGuard&) = delete;
    ~SdlLibraryGuard() { Release(); }

    // Each holds nothing when the start failed, and `error` then says why.
    static SdlLibraryGuard Subsystem(Uint32 flags, const char* what, std::string& error);
    static SdlLibraryGuard PngLoading(std::string& error);
    static SdlLibraryGuard FontRendering(std::string& error);

    explicit operator bool() const { return stop_ != nullptr; }

  private:
    using Stop = void (*)(Uint32 flags);
    SdlLibraryGuard(Stop stop, Uint32 flags) : stop_(stop), flags_(flags) {}
    void Release();

    Stop stop_ = nullptr;
    Uint32 flags_ = 0;
};
