// The sound device lost and found again under a real window: SDL's disk
// driver writes into a pipe whose reader goes away and comes back, so the loss
// is SDL's own event, not one a test made up.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "run_trishot.h"

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(SoundDevice, ALostDeviceLeavesTheGamePlayingAndTheNextOneIsTaken) {
    const std::string dir = MakeTempDir("sound-lost");
    const std::string script = std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/sound_lost_in_xvfb.sh";
    const std::string command =
        "bash " + ShellQuote(script) + " " + ShellQuote(TrishotBinary()) + " " + ShellQuote(dir);
    const std::optional<int> status = RunXvfbScript(command);
    if (!status) GTEST_SKIP() << "no working X display on this machine (see above)";
    const std::string err = ReadFile(dir + "/stderr.txt");
    ASSERT_EQ(*status, 0) << err;
    EXPECT_EQ(Count(err, "trishot: the sound device was lost"), 1) << err;
    EXPECT_EQ(Count(err, "trishot: the sound is back"), 1) << err;
    EXPECT_EQ(Count(err, "trishot:"), 2) << err;
    // The game went on while the sound was gone and after it came back.
    std::ifstream lines(dir + "/lines");
    int lost = 0;
    int back = 0;
    int end = 0;
    lines >> lost >> back >> end;
    EXPECT_GT(back, lost);
    EXPECT_GT(end, back + 30);
}

}  // namespace
