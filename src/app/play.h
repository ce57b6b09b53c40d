// One run of the game with the command line's options; returns how it ended
// (app/exit_status.h lists the statuses).
#pragma once

#include "app/exit_status.h"
#include "app/options.h"

ExitStatus Play(const Options& options);
