// The keys the theatre's bar names while paused, one hint each (a key, then what it does).
#pragma once

#include <string>
#include <vector>

inline const std::vector<std::string> kTheatreHints = {
    "Space play", "\u2190/\u2192 step",    "PgUp/PgDn 30 s", "Home/End",
    "1-6 speed",  "Return play from here", "Esc quit",
};
