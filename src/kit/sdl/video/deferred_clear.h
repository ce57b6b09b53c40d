// ClearScreen without clearing what the frame's first draws cover anyway: a
// scrolling background is drawn as opaque pieces spanning the whole height,
// and blacking the screen beneath them each frame is wasted work. The clear
// waits; opaque full-height draws record the columns they cover; before any
// other drawing (or a present, or a read-back) only the columns still
// uncovered are blacked. The pixels are the same as with a full clear.
#pragma once

#include <SDL.h>

#include <utility>
#include <vector>

// Which columns of [0, width) are covered: pure bookkeeping.
class ColumnCoverage {
  public:
    explicit ColumnCoverage(int width) : width_(width) {}
    void Reset() { covered_.clear(); }
    int Width() const { return width_; }
    // Columns [left, right), clipped to the screen.
    void Add(int left, int right);
    bool Complete() const;
    // The uncovered runs, left to right, as [left, right).
    std::vector<std::pair<int, int>> Gaps() const;

  private:
    int width_;
    std::vector<std::pair<int, int>> covered_;  // sorted, disjoint, not touching
};

class DeferredClear {
  public:
    DeferredClear(SDL_Renderer* renderer, int width, int height)
        : renderer_(renderer), height_(height), coverage_(width) {}

    // ClearScreen: black the whole target before anything else is seen.
    void Request();
    // Before drawing into `dest`: true when the draw covers every pixel it
    // touches (opaque). Full-height opaque draws leave the clear waiting.
    void BeforeDraw(const SDL_Rect& dest, bool opaque);
    // Before any other drawing, a present or a read-back.
    void Flush();

  private:
    SDL_Renderer* renderer_;
    int height_;
    ColumnCoverage coverage_;
    bool pending_ = false;
};
