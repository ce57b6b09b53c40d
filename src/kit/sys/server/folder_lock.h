// One score board server per data folder: an flock() on DIR/scores.lock, held
// until the process ends. Linux only.
#pragma once

#include <string>

// False with the reason when another server holds the folder or it cannot be locked.
bool LockDataFolder(const std::string& folder, std::string& error);
