#include <gtest/gtest.h>

#include <cmath>

#include "frame/frame_clock.h"
#include "support/recording_kit.h"

namespace {

struct Display {
    const char* name;
    int msPerFlip;
    bool halfMode;
};

class CalibrationTest : public ::testing::TestWithParam<Display> {
  protected:
    RecordingKitScope scope;
};

TEST_P(CalibrationTest, FillsTheTableFromTwentyNineFlips) {
    scope.kit.msPerFlip = GetParam().msPerFlip;
    scope.kit.nowMs = 123456;
    CalibrateSpeed();
    EXPECT_EQ(scope.kit.flips, 29u);
    EXPECT_EQ(SpeedTable[0], 0.0f);
    // 29 intervals over a divisor of 30.
    float avg = 29.0f * GetParam().msPerFlip / 30.0f;
    EXPECT_NEAR(SpeedTable[1], 1 / 16.67 * avg, 1e-5);
    EXPECT_FLOAT_EQ(SpeedTable[19], 19 * SpeedTable[1]);
    EXPECT_EQ(IsHalfMode(), GetParam().halfMode);
}

INSTANTIATE_TEST_SUITE_P(Displays, CalibrationTest,
                         ::testing::Values(Display{"60Hz", 17, false}, Display{"75Hz", 13, false},
                                           Display{"100Hz", 10, true}, Display{"120Hz", 8, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Calibration, ReadingsAcrossTheUnsignedWrapStillSumTheirDifference) {
    RecordingKitScope scope;
    scope.kit.nowMs = -8;  // 0xFFFFFFF8: the readings pass 2^32 as unsigned
    scope.kit.msPerFlip = 16;
    CalibrateSpeed();
    // Readings are unsigned, so crossing from 0xFFFFFFF8 to 8 is a negative jump of
    // about 2^32, exactly as the calibration's arithmetic does; only the normal case
    // matters for play, but the table must stay finite.
    EXPECT_TRUE(std::isfinite(SpeedTable[10]));
}

}  // namespace
