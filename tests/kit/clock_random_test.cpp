// The virtual clock of headless runs and the seeded random numbers.
#include <gtest/gtest.h>

#include <set>

#include "kit/sdl/random.h"
#include "kit/sdl/timing/clock.h"
#include "kit_test_support.h"

namespace {

// Checks that time and chance in the kit are reproducible. The virtual clock is stepped flip by
// flip and compared with exact milliseconds, and the random numbers are compared with known
// generator outputs and between equal seeds. Each half first tests the class alone, then a whole
// kit, to show that its options reach the clock or the generator.
TEST(KitClock, VirtualClockReadsFlipsTimesThousandOverRateRoundedDown) {
    struct Case {
        int hz;
        std::vector<std::pair<int, int>> flipsAndMs;
    };
    // Time comes from the total of flips, not from a rounded step: 29 flips at 60 Hz give 29000 /
    // 60 = 483, where adding 16 ms each time would give 464.
    const Case cases[] = {
        {60, {{0, 0}, {1, 16}, {2, 33}, {3, 50}, {29, 483}, {60, 1000}, {61, 1016}}},
        {120, {{1, 8}, {2, 16}, {3, 25}, {120, 1000}, {121, 1008}}},
        {75, {{1, 13}, {4, 53}, {75, 1000}}},
        {144, {{1, 6}, {7, 48}, {144, 1000}}},
        {0, {{1, 16}, {60, 1000}}},  // no rate: 60 Hz
    };
    for (const Case& c : cases) {
        std::unique_ptr<KitClock> clock = CreateVirtualClock(c.hz);
        // Carries over from one target to the next, so the flip counts in each list must ascend.
        int flips = 0;
        for (const auto& [target, ms] : c.flipsAndMs) {
            while (flips < target) {
                clock->OnFlip();
                ++flips;
            }
            EXPECT_EQ(clock->NowMs(), ms) << c.hz << " Hz after " << target << " flips";
        }
    }
}

TEST(KitClock, VirtualClockStaysExactOverLongRuns) {
    std::unique_ptr<KitClock> clock = CreateVirtualClock(60);
    for (int i = 0; i < 10'000'000; ++i) clock->OnFlip();
    // 10,000,000 * 1000 does not fit in 32 bits, though the result does; the exact quotient is
    // 166,666,666.67.
    EXPECT_EQ(clock->NowMs(), 166'666'666);
}

TEST(KitClock, HeadlessFlipsDriveGetTimeMs) {
    SdlKitOptions options;
    options.headless.refreshHz = 120;
    HeadlessKit kit(options);
    EXPECT_EQ(kit->GetTimeMs(), 0);
    for (int i = 0; i < 29; ++i) kit->FlipScreen();
    EXPECT_EQ(kit->GetTimeMs(), 241);  // 29 * 1000 / 120 = 241.67
}

TEST(KitRandom, KnownRawOutputsGiveKnownValues) {
    // The first output of std::mt19937 with its default seed is 3499211612
    // (fixed by the C++ standard); a range of 2^31 keeps its low 31 bits.
    KitRandom random(5489);
    // The bound is inclusive, so this n makes a range of 2^31 and the expected value is
    // 1351727964.
    EXPECT_EQ(random.Next(0x7FFFFFFF), 3499211612 % 2147483648);
    // n <= 0 is 0 and draws nothing: the next value is the second output, 581869302.
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(-5), 0);
    // Ten outcomes, 0 to 9, give 2 here; had either call above drawn a number, this would use a
    // later output.
    EXPECT_EQ(random.Next(9), 581869302 % 10);
}

TEST(KitRandom, SameSeedSameSequenceAndEveryOutcomeInRange) {
    KitRandom a(12345), b(12345), c(54321);
    std::vector<int> fromA, fromB, fromC;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int n = i % 7;
        fromA.push_back(a.Next(n));
        fromB.push_back(b.Next(n));
        fromC.push_back(c.Next(n));
        ASSERT_GE(fromA.back(), 0);
        ASSERT_LE(fromA.back(), n);
        // n is 6 in 285 of the 2000 rounds, ample for all seven outcomes from 0 to 6 to turn up.
        if (n == 6) seen.insert(fromA.back());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    EXPECT_EQ(seen.size(), 7u);
}

TEST(KitRandom, KitSeedOptionFixesGetRandom) {
    SdlKitOptions options;
    options.seed = 777;
    auto kitA = CreateSdlKit(options);
    // The kits are asked in turn, so a generator shared between them would break both sequences.
    auto kitB = CreateSdlKit(options);
    KitRandom reference(777);
    for (int i = 0; i < 50; ++i) {
        const int expected = reference.Next(99);
        EXPECT_EQ(kitA->GetRandom(99), expected);
        EXPECT_EQ(kitB->GetRandom(99), expected);
    }
}

}  // namespace
