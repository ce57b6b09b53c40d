// Waiting for a socket another library owns (libpq's) to have something to read.
#pragma once

// True when `fd` is readable (or closed) within `timeoutMs`; false on timeout.
bool WaitReadable(int fd, int timeoutMs);
