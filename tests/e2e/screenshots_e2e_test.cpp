// What the headless game draws, checked on its screenshots.
#include <gtest/gtest.h>

#include "run_trishot.h"
#include "screenshot.h"

namespace {

bool Bright(Rgb p) {
    return p.r > 180 && p.g > 180 && p.b > 180;
}

// Columns of the band at the top of the screen where the debug print stands.
std::vector<int> BrightColumns(const Picture& picture, int bandHeight) {
    std::vector<int> columns;
    for (int x = 0; x < picture.width; ++x) {
        for (int y = 0; y < bandHeight; ++y) {
            if (Bright(picture.At(x, y))) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

Picture TitleShot(const std::string& name, const std::string& refresh) {
    std::string dir = MakeTempDir(name);
    RunResult run = RunTrishot({"--headless", "--refresh", refresh, "--frames", "3", "--screenshot",
                                "2:" + dir + "/t.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    return LoadPicture(dir + "/t.png");
}

TEST(Screenshots, FastDisplayPrintsHarfModeThreeTimesInARow) {
    constexpr int kBand = 16;  // the title picture starts at y 40
    Picture normal = TitleShot("title-60", "60");
    ASSERT_EQ(normal.width, 640);
    EXPECT_TRUE(BrightColumns(normal, kBand).empty()) << "debug text at 60 Hz";

    Picture fast = TitleShot("title-120", "120");
    ASSERT_EQ(fast.width, 640);
    std::vector<int> columns = BrightColumns(fast, kBand);
    ASSERT_FALSE(columns.empty()) << "no debug text at 120 Hz";
    EXPECT_LT(columns.front(), 4);  // from the left edge
    // Three copies of one word: the span splits into three identical thirds.
    int span = columns.back() + 1;
    int third = (span + 2) / 3;
    ASSERT_GT(third, 20);
    for (int copy = 1; copy < 3; ++copy) {
        int differing = 0;
        for (int x = 0; x < third && copy * third + x < fast.width; ++x) {
            for (int y = 0; y < kBand; ++y) {
                differing += Bright(fast.At(x, y)) != Bright(fast.At(copy * third + x, y));
            }
        }
        EXPECT_EQ(differing, 0) << "copy " << copy + 1 << " differs";
    }
}

}  // namespace
