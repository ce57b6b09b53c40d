// Headless runs draw an iteration's frame only when something will look at it
// (a screenshot is due): the software renderer costs far more than the game.
// The kit still answers every call as if it had drawn, so the game cannot tell.
#pragma once

#include <functional>
#include <utility>

class DrawGate {
  public:
    DrawGate() = default;
    // `wanted` is asked once per iteration; unset: every frame is drawn.
    explicit DrawGate(std::function<bool()> wanted) : wanted_(std::move(wanted)) {}

    // At the start of an iteration's drawing (ClearScreen).
    void BeginFrame() { drawing_ = !wanted_ || wanted_(); }
    // Whether draws reach the target until the next BeginFrame; true before the first.
    bool Drawing() const { return drawing_; }

  private:
    std::function<bool()> wanted_;
    bool drawing_ = true;
};
