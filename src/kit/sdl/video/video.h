// The drawing surface: a real window with a renderer, or (headless)
// an offscreen ARGB surface with SDL's software renderer and no window.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "kit/sdl/video/deferred_clear.h"

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

class VideoTarget {
  public:
    VideoTarget() = default;
    VideoTarget(const VideoTarget&) = delete;
    VideoTarget& operator=(const VideoTarget&) = delete;
    ~VideoTarget() { Close(); }

    // Window mode, resizable, of width x height points (the size it returns to
    // after fullscreen); needs SDL's video subsystem. false with the reason in
    // `error`. A hidden window (tests, under the offscreen driver) is never shown.
    bool OpenWindow(const char* title, int width, int height, bool fullscreen, std::string& error,
                    bool hidden = false);
    // Headless; needs no video driver at all. outputScale > 1 (tests) makes the
    // target that many times 640x480.
    bool OpenOffscreen(std::string& error, int outputScale = 1);
    void Close();

    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Window* Window() const { return window_; }
    // SDL's name of the renderer in use ("software", "opengl", ...).
    const std::string& RendererName() const { return rendererName_; }
    // Whether the CPU draws every pixel (SDL's software renderer): scaling
    // and filtering then cost CPU time per pixel.
    bool SoftwareRenderer() const { return softwareRenderer_; }
    // The display's refresh rate as SDL reports it; 0 when unknown.
    int ReportedRefreshHz() const;

    // Clear waits for the frame's first draws (see DeferredClear), which every
    // drawing part reports to Clearing().
    void Clear();
    DeferredClear* Clearing() { return clear_.get(); }
    // The texture format an opaque picture is drawn from fastest: the window
    // surface's own for the software renderer (no conversion per draw).
    Uint32 OpaqueTextureFormat() const;
    // Carries out a clear still waiting, before the frame is read or shown
    // another way (the presenter).
    void FlushClear();
    void Present();
    // What has been drawn since the last present, as a PNG.
    bool SavePng(const std::string& path, std::string& error);

  private:
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DeferredClear> clear_;
    std::string rendererName_;
    bool softwareRenderer_ = false;
};
