// Who this process is among the score board's processes on many machines.
#pragma once

#include <string>

// The host's name ("localhost" when it has none).
std::string MachineName();
int ProcessId();
