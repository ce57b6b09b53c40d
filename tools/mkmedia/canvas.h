// A plain RGB picture in memory: every image is painted here before it is written.
#pragma once

#include <vector>

#include "color.h"

namespace mkmedia {

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height, Rgb fill = kClear);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Out-of-range reads give the clear colour and writes are dropped, so
    // shapes may hang over the edge.
    Rgb Get(int x, int y) const { return Inside(x, y) ? pixels_[Index(x, y)] : kClear; }
    void Set(int x, int y, Rgb c) {
        if (Inside(x, y)) pixels_[Index(x, y)] = c;
    }
    bool IsClear(int x, int y) const { return Get(x, y) == kClear; }

    const std::vector<Rgb>& Pixels() const { return pixels_; }

    Canvas Crop(int x, int y, int w, int h) const;
    // Copies src with its top-left at (x, y); keyed copies skip clear pixels.
    void Blit(const Canvas& src, int x, int y, bool keyed = true);
    // Like Blit with x wrapping around, for pictures that tile left to right.
    void BlitWrapX(const Canvas& src, int x, int y);

  private:
    int Index(int x, int y) const { return y * width_ + x; }

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace mkmedia
