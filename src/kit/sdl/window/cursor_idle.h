// When the mouse cursor shows: never in fullscreen; in a window only while
// the mouse has moved in the last two seconds, so it never sits on the game.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kCursorIdleMs = 2000;

class CursorIdle {
  public:
    void OnMotion(std::uint32_t nowMs) {
        moved_ = true;
        lastMotionMs_ = nowMs;
    }
    bool Visible(std::uint32_t nowMs, bool fullscreen) const {
        return !fullscreen && moved_ && nowMs - lastMotionMs_ < kCursorIdleMs;
    }

  private:
    bool moved_ = false;
    std::uint32_t lastMotionMs_ = 0;
};
