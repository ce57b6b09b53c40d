// trishot --scores: the replay folder's runs by score, as a table for the
// terminal. It reads only the folder's files.
#pragma once

#include <ostream>
#include <string>

#include "app/exit_status.h"

// Writes the table of `folder`'s replays (best score first; practice runs
// marked) to `out`, and each file it cannot read, with why, to `err`.
ExitStatus ListScores(const std::string& folder, const std::string& gameVersion, std::ostream& out,
                      std::ostream& err);
