#include "kit/sys/sleep_clock.h"

#include <windows.h>

double AwakeOrAsleepMs() {
    // The tick count goes on in sleep and hibernation.
    return static_cast<double>(GetTickCount64());
}
