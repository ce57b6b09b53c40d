// Where the game keeps a player's files: the settings, and the replays.
// Linux follows the XDG base directories; Windows uses the per-user
// application-data folder (%APPDATA%\Trishot). Paths are UTF-8; an empty
// string means there is no such folder (no home, say).
#pragma once

#include <string>

// The folder for the settings file: $XDG_CONFIG_HOME/trishot, else ~/.config/trishot.
std::string UserConfigFolder();

// The folder for the game's data: $XDG_DATA_HOME/trishot, else ~/.local/share/trishot.
std::string UserDataFolder();
