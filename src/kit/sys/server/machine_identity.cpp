/*
 * Asks the system for the host's name and this process's number on each call.
 */
#include "kit/sys/server/machine_identity.h"

#include <unistd.h>

std::string MachineName() {
    char name[256] = {};
    // The spared last byte stays zero, so a name cut to fit still ends.
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    return name;
}

int ProcessId() {
    return static_cast<int>(getpid());
}
