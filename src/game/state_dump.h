// The game's state as one JSON object, for tools and end-to-end tests.
#pragma once

#include <nlohmann/json.hpp>

class ShootGame;

// Positions and speeds are written so that they read back as the same 32-bit float.
nlohmann::json DumpState(const ShootGame& game);

// The double whose shortest decimal form is the shortest one that reads back as `value`.
double FloatForJson(float value);
