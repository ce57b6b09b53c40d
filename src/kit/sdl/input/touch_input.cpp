/*
 * Turns SDL's finger events into pixel positions for the touch pad and tells the pad when another
 * input is used. SetOutput keeps the output's size, which later events use to scale their
 * fractions, so fingers and buttons are measured in the same pixels.
 */
#include "kit/sdl/input/touch_input.h"

#include <cmath>
#include <cstdlib>

#include "kit/sdl/input/input.h"

namespace {

// Rounds to the nearest pixel: 0.5 of 640 is 320, and 1.0 gives 640, one past the last column.
int ToPixels(float fraction, int size) {
    return static_cast<int>(std::lround(static_cast<double>(fraction) * size));
}

}  // namespace

bool IsFingerEvent(const SDL_Event& event) {
    return event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION ||
           event.type == SDL_FINGERUP;
}

void TouchInput::SetOutput(int outW, int outH, const SDL_Rect& canvas) {
    outW_ = outW;
    outH_ = outH;
    // Asked again at each layout, so a change in the scene shows at the next SetOutput.
    const bool third = thirdUsed_ && thirdUsed_();
    pad_.SetLayout(LayOutTouch(outW, outH, {canvas.x, canvas.y, canvas.w, canvas.h},
                               pad_.Settings().size, third));
}

void TouchInput::OnEvent(const SDL_Event& event) {
    // The event is a union: tfinger holds a finger only in the finger events.
    const std::int64_t finger =
        IsFingerEvent(event) ? static_cast<std::int64_t>(event.tfinger.fingerId) : 0;
    switch (event.type) {
        case SDL_FINGERDOWN:
            // Before the first picture is shown: laid out as if the canvas filled the output.
            if (pad_.Layout().buttons.empty())
                pad_.SetLayout(LayOutTouch(outW_, outH_, {0, 0, outW_, outH_}, pad_.Settings().size,
                                           thirdUsed_ && thirdUsed_()));
            pad_.Down(finger, ToPixels(event.tfinger.x, outW_), ToPixels(event.tfinger.y, outH_));
            break;
        case SDL_FINGERMOTION:
            pad_.Move(finger, ToPixels(event.tfinger.x, outW_), ToPixels(event.tfinger.y, outH_));
            break;
        case SDL_FINGERUP:
            pad_.Up(finger);
            break;
        case SDL_KEYDOWN:
            // Repeats of a held key do not count as a new use.
            if (event.key.repeat == 0) pad_.OtherInputUsed();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERDEVICEADDED:
            pad_.OtherInputUsed();
            break;
        // The limit is 0.25 * 32767 = 8191.75, so 8192 counts and 8191 does not.
        case SDL_CONTROLLERAXISMOTION:
            // A stick resting a little off centre is not play.
            if (std::abs(event.caxis.value) > kStickThreshold * SDL_JOYSTICK_AXIS_MAX)
                pad_.OtherInputUsed();
            break;
        default:
            break;
    }
}
