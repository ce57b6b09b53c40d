#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/shortest_float.h"

namespace {

float FromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The search stands in for to_chars where the library lacks it (the browser
// build): both must give the same decimal, or the dumps differ by build.
void ExpectSameAsLibrary(float value) {
    const double byLibrary = ShortestDecimal(value);
    const double bySearch = ShortestDecimalBySearch(value);
    ASSERT_EQ(std::memcmp(&byLibrary, &bySearch, sizeof bySearch), 0)
        << "value " << value << ": library " << byLibrary << ", search " << bySearch;
}

TEST(ShortestDecimalBySearch, FindsTheLibrarysDigitsForASpreadOfFloats) {
    for (std::uint64_t bits = 0; bits < 0x7f800000u; bits += 32749) {
        ExpectSameAsLibrary(FromBits(static_cast<std::uint32_t>(bits)));
        ExpectSameAsLibrary(FromBits(static_cast<std::uint32_t>(bits) | 0x80000000u));
    }
}

// A power of two has a narrower interval below it than above: where the
// nearest decimal falls outside it, a neighbour is the shortest.
TEST(ShortestDecimalBySearch, FindsTheLibrarysDigitsAtPowersOfTwoAndTheirNeighbours) {
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
        const std::uint32_t power = exponent << 23;
        for (std::uint32_t bits : {power, power + 1, power > 0 ? power - 1 : 0u})
            ExpectSameAsLibrary(FromBits(bits));
    }
}

TEST(ShortestDecimalBySearch, GivesTheGamesUsualValuesShort) {
    const struct {
        float value;
        double decimal;
    } cases[] = {
        {0.96f, 0.96}, {-0.7f, -0.7}, {0.0f, 0.0}, {1.0f / 3.0f, 0.33333334}, {3.4e38f, 3.4e38},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortestDecimalBySearch(c.value), c.decimal) << c.value;
    EXPECT_TRUE(std::signbit(ShortestDecimalBySearch(-0.0f)));
}

}  // namespace
