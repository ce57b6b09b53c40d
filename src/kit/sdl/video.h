// The drawing surface: a real window with a renderer, or (headless)
// an offscreen ARGB surface with SDL's software renderer and no window.
#pragma once

#include <SDL.h>

#include <string>

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

class VideoTarget {
  public:
    VideoTarget() = default;
    VideoTarget(const VideoTarget&) = delete;
    VideoTarget& operator=(const VideoTarget&) = delete;
    ~VideoTarget() { Close(); }

    // Window mode, resizable, of width x height points (the size it returns to
    // after fullscreen); needs SDL's video subsystem. false with the reason in `error`.
    bool OpenWindow(const char* title, int width, int height, bool fullscreen, std::string& error);
    // Headless; needs no video driver at all. outputScale > 1 (tests) makes the
    // target that many times 640x480.
    bool OpenOffscreen(std::string& error, int outputScale = 1);
    void Close();

    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Window* Window() const { return window_; }
    // The display's refresh rate as SDL reports it; 0 when unknown.
    int ReportedRefreshHz() const;

    void Clear();
    void Present();
    // What has been drawn since the last present, as a PNG.
    bool SavePng(const std::string& path, std::string& error);

  private:
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* renderer_ = nullptr;
};
