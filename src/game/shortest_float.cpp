#include "game/shortest_float.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

double ShortestDecimal(float value) {
#if defined(__cpp_lib_to_chars)
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (error != std::errc()) return static_cast<double>(value);
    // from_chars rounds as strtod does, minus the locale and most of the cost.
    double shortest = 0;
    if (std::from_chars(buffer, end, shortest).ec != std::errc()) return static_cast<double>(value);
    return shortest;
#else
    return ShortestDecimalBySearch(value);
#endif
}

double ShortestDecimalBySearch(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    const double exact = static_cast<double>(value);
    for (int digits = 1; digits <= 9; ++digits) {
        // The nearest decimal of that many digits, as digits and a power of ten.
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", digits - 1, exact);
        long long mantissa = 0;
        const char* at = text;
        for (; *at != 'e'; ++at) {
            if (*at >= '0' && *at <= '9') mantissa = mantissa * 10 + (*at - '0');
        }
        const long exponent = std::strtol(at + 1, nullptr, 10) - (digits - 1);
        // The nearest first (printf rounds a tie to even, as to_chars does).
        // Next to a power of two the float's interval is lopsided: a neighbour
        // of the nearest decimal can read back where the nearest does not.
        double best = 0;
        bool found = false;
        for (const long long candidate : {mantissa, mantissa - 1, mantissa + 1}) {
            if (candidate <= 0 && value != 0) continue;
            std::snprintf(text, sizeof text, "%s%llde%ld", std::signbit(value) ? "-" : "",
                          candidate, exponent);
            best = std::strtod(text, nullptr);
            found = static_cast<float>(best) == value;
            if (found) break;
        }
        if (!found) continue;
        // to_chars' plain form is the shorter of fixed and scientific notation
        // (fixed on a tie), and a whole number in fixed notation is written
        // exactly, not as its shortest digits padded with zeros.
        std::snprintf(text, sizeof text, "%.*e", digits - 1, best);
        const char* e = text;
        while (*e != 'e') ++e;
        const long lead = std::strtol(e + 1, nullptr, 10);
        const long scientific =
            digits + (digits > 1 ? 1 : 0) + 2 + (std::labs(lead) >= 100 ? 3 : 2);
        const long fixed = lead >= 0
                               ? std::max<long>(lead + 1, digits + (lead + 1 < digits ? 1 : 0))
                               : 2 + (-lead - 1) + digits;
        if (fixed <= scientific && lead + 1 >= digits) return exact;
        return best;
    }
    return exact;
}
