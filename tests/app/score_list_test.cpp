// trishot --scores: the folder's runs best first, practice runs marked, a
// damaged file named on stderr and left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/score_list.h"
#include "frame/game_frame.h"
#include "kit/journal/replay_file.h"

namespace fs = std::filesystem;

namespace {

// Writes small replay files into a temporary folder, lists it with ListScores, and checks the text
// on the two output streams. Save fills just the header fields the list is checked for, so a run
// here needs no recorded play. The expected order and marks follow from the three saved headers,
// while two stray files show what must stay out of the table.
void Save(const std::string& path, std::int64_t best, int state, std::uint64_t iterations,
          bool practice) {
    Journal j;
    j.header.gameVersion = "9.9";
    j.header.bestScore = best;
    j.header.final.state = state;
    j.header.iterations = iterations;
    j.header.practice = practice;
    std::string error;
    ASSERT_TRUE(SaveReplay(path, j, error)) << error;
}

TEST(ScoreList, RunsComeBestFirstWithPracticeMarkedAndDamageNamed) {
    const std::string dir = ::testing::TempDir() + "/score_list";
    // The folder's name is fixed, so files left by an earlier run would otherwise join the list.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Save(dir + "/low.tsreplay", 120, kStateGameOver, 3600, false);
    // 60 * 125 is 7500 iterations; at 60 a second that is 125 seconds, the 2:05 looked for below.
    Save(dir + "/high.tsreplay", 5430, kStateStage2, 60 * 125, false);
    Save(dir + "/drill.tsreplay", 9000, kStateStage3, 600, true);
    std::ofstream(dir + "/broken.tsreplay") << "not a replay";
    std::ofstream(dir + "/notes.txt") << "x";

    std::ostringstream out, err;
    // A damaged file is reported on err but does not change the exit status.
    EXPECT_EQ(ListScores(dir, "9.9", out, err), ExitStatus::kNormalEnd);
    const std::string table = out.str();
    const std::size_t drill = table.find("drill.tsreplay");
    const std::size_t high = table.find("high.tsreplay");
    const std::size_t low = table.find("low.tsreplay");
    ASSERT_NE(drill, std::string::npos) << table;
    EXPECT_LT(drill, high);
    EXPECT_LT(high, low);
    EXPECT_EQ(table.find("notes.txt"), std::string::npos);
    // One line per run: the practice mark sits on the practice run's line only.
    const std::string drillLine = table.substr(table.rfind('\n', drill) + 1, drill);
    EXPECT_NE(drillLine.find("practice"), std::string::npos) << table;
    // Finds the start of the line holding the name. With no newline before it, npos + 1 wraps to
    // 0, the start of the table.
    const std::size_t highStart = table.rfind('\n', high) + 1;
    EXPECT_EQ(table.substr(highStart, high - highStart).find("practice"), std::string::npos);
    EXPECT_NE(table.substr(highStart, high - highStart).find("2:05"), std::string::npos) << table;
    EXPECT_NE(table.substr(highStart, high - highStart).find("stage 2"), std::string::npos);
    EXPECT_NE(err.str().find("broken.tsreplay"), std::string::npos) << err.str();
    EXPECT_EQ(table.find("broken"), std::string::npos);

    std::ostringstream none, quiet;
    // Made only now, so the first listing ran without a subfolder.
    fs::create_directories(dir + "/empty");
    ListScores(dir + "/empty", "9.9", none, quiet);
    EXPECT_NE(none.str().find("No replays yet"), std::string::npos);
}

}  // namespace
