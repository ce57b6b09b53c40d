/*
 * Reads the boot-time clock as milliseconds, so 2 s and 500000 ns give 2000.5, or returns -1
 * without one.
 */
#include "kit/sys/sleep_clock.h"

#include <time.h>

double AwakeOrAsleepMs() {
#ifdef CLOCK_BOOTTIME
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    }
#endif
    return -1;
}
