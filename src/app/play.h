// One run of the game with the command line's options; returns the exit status.
#pragma once

#include "app/options.h"

// 0 normal end, 1 a media file failed, 2 bad input script or output file, 3 the kit failed.
int Play(const Options& options);
