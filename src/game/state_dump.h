// The game's state as one JSON object, for tools, programs that play the game
// and end-to-end tests.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

class ShootGame;

// Appends the state line (no line break) to `out`. Keys come in byte order and
// numbers in nlohmann::json's own form, so the line is exactly what dump() of
// the same object writes. Positions and speeds read back as the same 32-bit
// float. `detail` adds "actors": every actor of every list with its box, hit
// box and kind.
void AppendStateLine(std::string& out, const ShootGame& game, bool detail = false);

// The same state as a tree (for tests).
nlohmann::json DumpState(const ShootGame& game, bool detail = false);

// The double whose shortest decimal form is the shortest one that reads back as `value`.
double FloatForJson(float value);
