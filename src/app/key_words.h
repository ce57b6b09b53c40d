// The key words that input scripts and the control channel share: up down
// left right z x c esc; "-" alone for none; "quit" alone to end the run.
#pragma once

#include <string>
#include <vector>

struct HeldKeys {
    int pad = 0;          // kPad* bits held
    bool escape = false;  // Escape held
    bool quit = false;    // end the run as if the window were closed
};

// Reads one line's words (at least one) into `keys`; returns "" or why they
// cannot be read.
std::string ParseKeyWords(const std::vector<std::string>& words, HeldKeys& keys);
