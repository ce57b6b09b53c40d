/*
 * Turns a requested scale into a window size, lowering it to what the usable area holds.
 */
#include "kit/sdl/window/window_size.h"

#include <algorithm>

#include "kit/sdl/video/video.h"

namespace {

constexpr int kMaxScale = 8;

}  // namespace

ScaledWindowSize WindowSizeForScale(int scale, int usableW, int usableH) {
    ScaledWindowSize size;
    size.scale = std::clamp(scale, 1, kMaxScale);
    if (usableW > 0 && usableH > 0) {
        // A usable 1920x1050 gives min(3, 2) = 2, so a request for 3 becomes 1280x960, clamped. An
        // area smaller than the canvas still gets scale 1.
        const int fits = std::max(1, std::min(usableW / kScreenWidth, usableH / kScreenHeight));
        if (size.scale > fits) {
            size.scale = fits;
            size.clamped = true;
        }
    }
    size.width = kScreenWidth * size.scale;
    size.height = kScreenHeight * size.scale;
    return size;
}
