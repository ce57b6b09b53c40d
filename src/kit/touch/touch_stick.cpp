/*
 * Turns the thumb's offset from where it landed into pad bits, by rounding the offset's angle to
 * the nearest of eight 45-degree sectors.
 */
#include "kit/touch/touch_stick.h"

#include <cmath>

#include "kit/kit.h"

namespace {

constexpr std::array<int, 8> kDirections = {
    kPadRight, kPadRight | kPadDown, kPadDown, kPadDown | kPadLeft,
    kPadLeft,  kPadLeft | kPadUp,    kPadUp,   kPadUp | kPadRight,
};

}  // namespace

const std::array<int, 8>& StickDirectionTable() {
    return kDirections;
}

int StickDirection(int dx, int dy, int deadZone) {
    const double distance = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    if (distance <= deadZone || distance == 0) return 0;
    constexpr double kSector = 3.14159265358979323846 / 4;
    const double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    const int sector = static_cast<int>(std::lround(angle / kSector));
    // atan2 gives -pi to pi, so the sector is -4 to 4; adding 8 wraps the negative ones. Straight
    // up, (0, -10), is sector -2, so index 6, kPadUp.
    return kDirections[static_cast<std::size_t>((sector % 8 + 8) % 8)];
}

void TouchStick::Press(int x, int y) {
    held_ = true;
    cx_ = x_ = x;
    cy_ = y_ = y;
}

void TouchStick::Move(int x, int y) {
    if (!held_) return;
    x_ = x;
    y_ = y;
}
