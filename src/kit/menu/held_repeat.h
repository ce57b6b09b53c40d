// A held direction repeats after a short delay, as a text field's keys do.
// Pure logic over a clock in milliseconds; the kit feeds it presses and
// releases and asks it what is due.
#pragma once

#include <optional>

#include "kit/menu/pause_menu.h"

class HeldRepeat {
  public:
    static constexpr double kDelayMs = 400;
    static constexpr double kEveryMs = 90;

    // A press of `input` (which the caller acts on once itself); only the
    // directions repeat, and only the last one pressed.
    void Press(MenuInput input, double nowMs);
    void Release(MenuInput input);
    void ReleaseAll() { held_.reset(); }
    // The repeats due by `nowMs`: the direction, once per call while one is due.
    std::optional<MenuInput> Due(double nowMs);
    // When the next repeat falls due; nothing while no direction is held.
    std::optional<double> NextMs() const;

  private:
    std::optional<MenuInput> held_;
    double nextMs_ = 0;
};
