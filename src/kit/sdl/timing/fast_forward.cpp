/*
 * Counts flips while Tab is held: 1, 2 and 3 are skipped, 4 is shown; releasing it resets the
 * count.
 */
#include "kit/sdl/timing/fast_forward.h"

#include <SDL.h>

bool FastForward::SkipPresent() {
    if (!enabled_) return false;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    if (keys == nullptr || keys[SDL_SCANCODE_TAB] == 0) {
        flips_ = 0;
        return false;
    }
    return ++flips_ % kFastForwardFactor != 0;
}
