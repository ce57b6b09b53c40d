// One real window under Xvfb, driven by key presses from the title into stage 1.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_trishot.h"
#include "screenshot.h"

namespace {

TEST(Window, KeyPressesTakeTheGameFromTheTitleIntoStageOne) {
    std::string dir = MakeTempDir("xvfb");
    std::string script = std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/play_in_xvfb.sh";
    std::string command =
        "bash " + ShellQuote(script) + " " + ShellQuote(TrishotBinary()) + " " + ShellQuote(dir);
    const std::optional<int> status = RunXvfbScript(command);
    if (!status) GTEST_SKIP() << "no working X display on this machine (see above)";
    ASSERT_EQ(*status, 0) << ReadFile(dir + "/stderr.txt");

    auto dump = ReadDump(dir + "/dump.json");
    ASSERT_EQ(dump.size(), 480u);
    bool sawPrologue = false;
    for (const auto& line : dump) sawPrologue = sawPrologue || line["state"] == 7;
    EXPECT_TRUE(sawPrologue);
    EXPECT_EQ(dump[420]["state"], 2);

    // Stage 1 scrolls its background: the frame is far from black.
    Picture shot = LoadPicture(dir + "/shot.png");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    int lit = 0;
    for (const Rgb& p : shot.pixels) lit += (p.r + p.g + p.b) > 60;
    EXPECT_GT(lit, 640 * 480 / 2);
}

}  // namespace
