#include <chrono>
#include <thread>

#include "kit/sys/host_loop.h"

void SleepLettingTheHostRun(double ms) {
    // Fractions count: the pacer finishes its waits with sleeps far shorter than a millisecond.
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

void WaitForTheHostsNextFrame() {}

void GiveTheHostATurnNowAndThen() {}

void KeepWrittenFiles() {}

int LeaveMain(int status) {
    return status;
}
