// A clock that goes on while the machine sleeps, where the monotonic one the
// pacer reads stands still: comparing the two shows a suspend.
#pragma once

// Milliseconds from an arbitrary start; a negative value where the host has no such clock.
double AwakeOrAsleepMs();
