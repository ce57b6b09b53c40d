#include <gtest/gtest.h>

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
    // The readings are unsigned: from 0xFFFFFFF8 to 8 is a jump of 16 - 2^32, and the
    // float sum holds -2^32 from then on (each later +16 is below its precision). So the
    // average is -2^32 / 30 and entry 10 is 10 / 16.67 of it. Signed readings would
    // give a normal 60 Hz table (entry 10 near 9.28) instead.
    EXPECT_FLOAT_EQ(SpeedTable[1], -8588217.0f);
    EXPECT_FLOAT_EQ(SpeedTable[10], -85882176.0f);
    EXPECT_FALSE(IsHalfMode());
}

}  // namespace
