// Helpers for the SDL kit's tests: a temporary media folder with fixture
// files written by the test itself, and a headless kit whose frame can be read back.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/sdl_kit.h"

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

using PixelFunction = std::function<std::uint32_t(int x, int y)>;  // 0xAARRGGBB

inline constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
inline constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr std::uint32_t kRed = 0xFFFF0000u;
inline constexpr std::uint32_t kGreen = 0xFF00FF00u;
inline constexpr std::uint32_t kBlue = 0xFF0000FFu;

void WritePng(const std::string& path, int w, int h, const PixelFunction& pixel);
// 24-bit BMP: the alpha of `pixel` is ignored.
void WriteBmp(const std::string& path, int w, int h, const PixelFunction& pixel);
// 16-bit mono PCM sine of the given length.
void WriteWav(const std::string& path, int milliseconds);
// 16-bit mono PCM of these samples at this rate.
void WriteWavSamples(const std::string& path, int rate, const std::vector<std::int16_t>& samples);
// A short MP3 encoded here with LAME.
void WriteMp3(const std::string& path, int milliseconds);
void WriteBytes(const std::string& path, const std::string& bytes);

// The back buffer as read through SaveScreenshot.
class Frame {
  public:
    explicit Frame(SDL_Surface* surface) : surface_(surface, SDL_FreeSurface) {}
    // 0xRRGGBB at (x, y).
    std::uint32_t At(int x, int y) const;
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }

  private:
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
};

// While alive, allocations are not leak-checked (LeakSanitizer builds only).
// For making GL renderers: Mesa's driver keeps allocations it never frees and
// is unloaded before the leak check, so the stacks cannot even be named.
class GlDriverLeaksIgnored {
  public:
    GlDriverLeaksIgnored();
    ~GlDriverLeaksIgnored();
    GlDriverLeaksIgnored(const GlDriverLeaksIgnored&) = delete;
    GlDriverLeaksIgnored& operator=(const GlDriverLeaksIgnored&) = delete;
};

// A drawing target the kit may choose; the pixel tests run on each.
struct KitRenderer {
    const char* name;
    // null: the headless offscreen surface; otherwise a hidden window (the
    // tests run under the offscreen video driver) on this SDL render driver.
    const char* renderDriver;
};
const std::vector<KitRenderer>& KitRenderers();
inline void PrintTo(const KitRenderer& renderer, std::ostream* out) {
    *out << renderer.name;
}
std::string KitRendererName(const ::testing::TestParamInfo<KitRenderer>& info);

// A started headless kit whose media folder is a temporary directory. With a
// renderer whose driver cannot be made here, the test is skipped. On the
// offscreen surface it draws through the window's presenter at
// TRISHOT_TEST_OUTPUT_SCALE times the canvas when that is set (the pixel tests
// run at 1, 2 and 3), and ReadFrame reads what the presenter shows, each canvas
// pixel checked to be a sharp block.
class HeadlessKit {
  public:
    explicit HeadlessKit(SdlKitOptions options = {}, const KitRenderer* renderer = nullptr);
    HeadlessKit(const KitRenderer& renderer) : HeadlessKit(SdlKitOptions{}, &renderer) {}
    // Whether the requested renderer could not be made (the test should skip).
    bool Unavailable() const { return !unavailable_.empty(); }
    const std::string& UnavailableReason() const { return unavailable_; }
    ~HeadlessKit();

    SdlKit& operator*() { return *kit_; }
    SdlKit* operator->() { return kit_.get(); }
    const TempDir& Media() const { return media_; }
    Frame ReadFrame();

  private:
    TempDir media_;
    std::optional<GlDriverLeaksIgnored> glLeaks_;  // before kit_: outlives it
    std::unique_ptr<SdlKit> kit_;
    std::string unavailable_;
    int outputScale_ = 1;  // the presenter's output, in canvas sizes
};

// Skips the test when its renderer cannot be made on this machine.
#define SKIP_IF_RENDERER_UNAVAILABLE(kit) \
    if ((kit).Unavailable()) GTEST_SKIP() << (kit).UnavailableReason()

// setenv and unsetenv on every system.
void SetEnv(const char* name, const char* value);
void UnsetEnv(const char* name);

// Approximate colour comparison (blending rounds).
bool Near(std::uint32_t rgb, std::uint32_t expected, int tolerance = 3);
