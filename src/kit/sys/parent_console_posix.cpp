/*
 * Leaves the output streams as they are, so callers need no platform check.
 */
#include "kit/sys/parent_console.h"

void AttachParentConsole() {}
