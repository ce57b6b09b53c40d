// SIGINT and SIGTERM end the server in order: blocked in every thread, and
// waited for by one. Linux only.
#pragma once

#include <functional>

// Call before any thread starts, so every thread inherits the mask.
void BlockStopSignals();
// Blocks until SIGINT or SIGTERM arrives; returns its number.
int WaitForStopSignal();
