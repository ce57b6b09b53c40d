/*
 * Sets one environment variable on Linux; the final 0 keeps a value already there.
 */
#include "kit/sys/compose_table.h"

#include <cstdlib>

void LeaveTheComposeTableUnread() {
#if defined(__linux__)
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
}
