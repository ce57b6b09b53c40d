/*
 * Polls one descriptor; a hang-up or an error also counts as readable.
 */
#include "kit/sys/server/socket_wait.h"

#include <poll.h>

bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) > 0;
}
