// A float's shortest decimal form: the fewest significant digits that read
// back as the same float, the nearest to it among those. The dump writes
// floats this way, so every build must find the same digits.
#pragma once

// The decimal's value as the double nearest to it; the float's exact value when
// none is found (not finite).
double ShortestDecimal(float value);

// The same found by trying 1 to 9 digits through printf and strtod: for
// standard libraries without floating-point to_chars (Emscripten's libc++).
double ShortestDecimalBySearch(float value);
