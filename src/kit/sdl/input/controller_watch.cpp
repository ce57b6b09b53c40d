#include "kit/sdl/input/controller_watch.h"

#include <cstdlib>

#include "kit/sdl/input/input.h"

ControllerWatch::Change ControllerWatch::OnEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERBUTTONDOWN:
            played_.insert(event.cbutton.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // A stick resting a little off centre is not play.
            if (std::abs(event.caxis.value) > kStickThreshold * SDL_JOYSTICK_AXIS_MAX) {
                played_.insert(event.caxis.which);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A controller plugged back in has a new id; it counts once it is played again.
            if (played_.erase(event.cdevice.which) != 0) return Change::kPlayedOneRemoved;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            return Change::kAdded;
        default:
            break;
    }
    return Change::kNone;
}
