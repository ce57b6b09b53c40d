// The pause menu's values as the settings file keeps them: each change the
// menu makes is recorded and written at once.
#pragma once

#include "app/settings_file.h"
#include "kit/menu/menu_values.h"

// `base` with the menu's values in place of its own (keys: every action the menu lists).
Settings WithMenuValues(Settings base, const MenuValues& values);

// Records what changed between `before` and `after` and writes the file
// (one warning per run at most when it cannot; the game plays on).
void SaveMenuChange(SettingsFile& file, const MenuValues& before, const MenuValues& after);
