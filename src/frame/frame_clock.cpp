/*
 * Measures the time between screen flips and derives from it the per-frame speeds that keep motion
 * at about the same pace on different displays. The kit must be running before CalibrateSpeed, and
 * the table must be filled before IsHalfMode is asked.
 */
#include "frame/frame_clock.h"

#include <algorithm>

#include "frame/sound_table.h"
#include "kit/kit.h"

std::uint32_t FrameCount = 0;
float SpeedTable[kSpeedTableSize] = {};

namespace {
constexpr int kCalibrationFlips = 29;
// The average divides by 30 although 29 intervals are summed: the game's
// speeds were tuned against that.
constexpr int kCalibrationDivisor = 30;
constexpr long double kMsPerFrameAt60Hz = 16.67L;
}  // namespace

void CalibrateSpeed() {
    std::uint32_t t0 = static_cast<std::uint32_t>(GetTimeMs());
    float sum = 0.0f;
    for (int i = 0; i < kCalibrationFlips; ++i) {
        FlipScreen();
        std::uint32_t t = static_cast<std::uint32_t>(GetTimeMs());
        sum = static_cast<float>(static_cast<long double>(sum) + static_cast<long double>(t) -
                                 static_cast<long double>(t0));
        t0 = t;
    }
    float avg = sum / static_cast<float>(kCalibrationDivisor);
    for (int i = 1; i < kSpeedTableSize; ++i) {
        // With 16 ms between flips, avg is 29 * 16 / 30 = 15.47 and entry 10 becomes about 9.28.
        SpeedTable[i] = static_cast<float>(static_cast<long double>(i) / kMsPerFrameAt60Hz * avg);
    }
}

bool IsHalfMode() {
    // True once entry 10 is about 6.67 or less. An unfilled table divides by zero, which gives
    // infinity and so also true.
    return 10.0 / static_cast<double>(SpeedTable[10]) >= 1.5;
}

void ResetFrameGlobals() {
    FrameCount = 0;
    std::fill(std::begin(SpeedTable), std::end(SpeedTable), 0.0f);
    SoundTable.clear();
    CurrentMusic = -1;
}
