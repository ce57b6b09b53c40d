/*
 * Drives the page cache with times chosen by the test, so ages are exact and nothing sleeps. The
 * maker passed in counts its calls or throws, which shows when the cache asked for a new page.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "scores/page/page_cache.h"

using std::chrono::milliseconds;

TEST(PageCache, APageIsMadeAgainOnlyOnceItIsTooOld) {
    PageCache cache(milliseconds(1000));
    const PageCache::Clock::time_point t0{};
    int made = 0;
    const auto make = [&] { return "page " + std::to_string(++made); };
    struct Step {
        int atMs;
        const char* page;
    };
    // A page lives for less than 1000 milliseconds: the one made at 0 is still given at 999 and
    // replaced at 1000, and that one lasts until 2000.
    const Step steps[] = {
        {0, "page 1"},    {999, "page 1"},  {1000, "page 2"}, {1500, "page 2"},
        {1999, "page 2"}, {2000, "page 3"}, {1200, "page 3"},  // a request that waited while
                                                               // another made the page: newer than
                                                               // it
    };
    for (const Step& step : steps) {
        EXPECT_EQ(*cache.Get(t0 + milliseconds(step.atMs), make), step.page) << step.atMs;
    }
    EXPECT_EQ(made, 3);
}

TEST(PageCache, AFailedMakeKeepsNoStalePageBeyondItsAge) {
    PageCache cache(milliseconds(1000));
    const PageCache::Clock::time_point t0{};
    const auto fail = []() -> std::string { throw std::runtime_error("the store failed"); };
    EXPECT_THROW(cache.Get(t0, fail), std::runtime_error);
    // The failure left nothing behind, so a call at the same moment makes the page.
    EXPECT_EQ(*cache.Get(t0, [] { return std::string("first"); }), "first");
    EXPECT_EQ(*cache.Get(t0 + milliseconds(10), fail), "first");  // still fresh: fail not asked
    // At its full age "first" is not handed out in place of the error.
    EXPECT_THROW(cache.Get(t0 + milliseconds(1000), fail), std::runtime_error);
    EXPECT_EQ(*cache.Get(t0 + milliseconds(1001), [] { return std::string("second"); }), "second");
}
