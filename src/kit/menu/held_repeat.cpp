/*
 * Tracks one held direction and when it next repeats: Press arms both, Release clears the
 * direction, and Due hands it out and moves the time on.
 */
#include "kit/menu/held_repeat.h"

namespace {

bool IsDirection(MenuInput input) {
    return input == MenuInput::kUp || input == MenuInput::kDown || input == MenuInput::kLeft ||
           input == MenuInput::kRight;
}

}  // namespace

void HeldRepeat::Press(MenuInput input, double nowMs) {
    if (!IsDirection(input)) return;
    held_ = input;
    nextMs_ = nowMs + kDelayMs;
}

void HeldRepeat::Release(MenuInput input) {
    if (held_ == input) held_.reset();
}

std::optional<MenuInput> HeldRepeat::Due(double nowMs) {
    if (!held_ || nowMs < nextMs_) return std::nullopt;
    // Counting from the due time keeps the pace: pressed at 0, repeats fall at 400, 490, 580.
    nextMs_ += kEveryMs;
    // A long stall (a slow present) does not burst out its missed repeats.
    if (nextMs_ < nowMs) nextMs_ = nowMs + kEveryMs;
    return held_;
}

std::optional<double> HeldRepeat::NextMs() const {
    if (!held_) return std::nullopt;
    return nextMs_;
}
