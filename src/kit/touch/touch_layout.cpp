#include "kit/touch/touch_layout.h"

#include <algorithm>

#include "kit/kit.h"

namespace {

const std::vector<TouchSizeRow> kSizes = {
    {TouchSize::kSmall, 80},
    {TouchSize::kMedium, 100},
    {TouchSize::kLarge, 125},
};

// A touch counts this far beyond a button's drawn edge, in hundredths of its radius: thumbs
// land short of where they aim.
constexpr int kReachPercent = 130;
// The pause button is smaller, in hundredths of a button's radius.
constexpr int kPausePercent = 55;

int RadiusFor(TouchSize size, int shorter) {
    for (const TouchSizeRow& row : kSizes) {
        if (row.size == size) return std::max(8, shorter * row.radiusPerMille / 1000);
    }
    return std::max(8, shorter / 10);
}

long long Squared(long long v) {
    return v * v;
}

}  // namespace

const std::vector<TouchSizeRow>& TouchSizeTable() {
    return kSizes;
}

TouchLayout LayOutTouch(int outW, int outH, const TouchArea& canvas, TouchSize size, bool third) {
    TouchLayout layout;
    layout.outW = outW;
    layout.outH = outH;
    layout.stickHalf = {0, 0, outW / 2, outH};
    const int r = RadiusFor(size, std::min(outW, outH));
    const int margin = r / 2;
    layout.stickTravel = r * kStickTravelInRadii / 2;
    layout.deadZone = layout.stickTravel * kDeadZonePerMille / 1000;
    const int leftBar = canvas.x;
    const int rightBar = outW - (canvas.x + canvas.w);
    const int roomBelow = outH - (canvas.y + canvas.h);
    const int pauseR = std::max(6, r * kPausePercent / 100);
    // Beside: the buttons' column must fit the right bar, and the stick's ring the left one.
    // Below (a portrait screen): two rows of buttons, the stick's ring beside them.
    const bool beside =
        rightBar >= 2 * (r + margin) && leftBar >= 2 * (layout.stickTravel + margin);
    layout.below = !beside && roomBelow >= 4 * r + 3 * margin;
    layout.overPicture = !beside && !layout.below;

    int fireX = outW - margin - r;
    int fireY = outH - margin - r;
    int specialX = fireX - 2 * r - margin;
    int specialY = fireY - r / 2;
    int thirdX = fireX;
    int thirdY = fireY - 2 * r - margin;
    int pauseX = outW - margin - pauseR;
    int pauseY = margin + pauseR;
    layout.stickRestX = margin + layout.stickTravel;
    if (beside) {
        // One column in the middle of the right bar, fire lowest where the thumb rests.
        fireX = specialX = thirdX = outW - rightBar / 2;
        specialY = fireY - 2 * r - margin;
        thirdY = specialY - 2 * r - margin;
        layout.stickRestX = leftBar / 2;
    } else if (layout.below) {
        // Fire and ice and thunder side by side at the bottom, C over fire, the pause button
        // at the top of the room in its middle, clear of both thumbs.
        specialY = fireY;
        pauseX = outW / 2;
        pauseY = canvas.y + canvas.h + margin + pauseR;
        layout.stickRestX = outW / 4;
    }
    layout.stickRestY = outH - margin - layout.stickTravel;
    layout.buttons = {
        {TouchControl::kFire, kPadButton1, fireX, fireY, r, "Z"},
        {TouchControl::kSpecial, kPadButton2, specialX, specialY, r, "X"},
        {TouchControl::kPause, 0, pauseX, pauseY, pauseR, "II"},
    };
    if (third)
        layout.buttons.push_back({TouchControl::kThird, kPadButton3, thirdX, thirdY, r, "C"});
    return layout;
}

const TouchButtonPlace* TouchButtonAt(const TouchLayout& layout, int x, int y) {
    const TouchButtonPlace* nearest = nullptr;
    long long nearestDistance = 0;
    for (const TouchButtonPlace& button : layout.buttons) {
        const long long distance = Squared(x - button.cx) + Squared(y - button.cy);
        const long long reach =
            Squared(static_cast<long long>(button.radius) * kReachPercent / 100);
        if (distance > reach) continue;
        if (button.control == TouchControl::kPause) return &button;
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = &button;
            nearestDistance = distance;
        }
    }
    return nearest;
}
