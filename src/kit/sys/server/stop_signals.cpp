/*
 * Keeps SIGINT and SIGTERM pending until sigwait collects one. Both functions use the same set,
 * and the blocking must come first, or a signal would take its default action and end the process.
 */
#include "kit/sys/server/stop_signals.h"

#include <signal.h>

namespace {

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void BlockStopSignals() {
    const sigset_t set = StopSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // A client gone mid-answer must not end the server.
    signal(SIGPIPE, SIG_IGN);
}

int WaitForStopSignal() {
    const sigset_t set = StopSet();
    int number = 0;
    while (sigwait(&set, &number) != 0) {
    }
    return number;
}
