/*
 * Checks which replays RotateReplayFolder deletes, how replay files are named, and where the
 * default folder lies. The rotation tests fill a folder with tiny files whose names alone carry
 * time and score, rotate it, then compare the names left. The rule they pin down is that the
 * newest runs stay, plus the best played run if it is older than those. The last tests read the
 * environment, and the one outside Windows also changes it and puts it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/replay_folder.h"

namespace fs = std::filesystem;

namespace {

class ReplayFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder per test: ctest runs them side by side.
        dir = ::testing::TempDir() + "/replay_folder_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // The content is no replay, so rotation has only the name to learn a score from. The unnamed
    // stream closes at once, leaving the file complete.
    void Touch(const std::string& name) { std::ofstream(dir + "/" + name) << "x"; }
    // A set, because a directory is listed in no fixed order.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }
    // The replay of minute `minute` (later minutes are newer) scoring `score`.
    static std::string Name(int minute, int score) {
        char text[80];
        std::snprintf(text, sizeof text, "trishot_2026-01-%02d_10-%02d-00_score-%d.tsreplay",
                      1 + minute / 60, minute % 60, score);
        return text;
    }
    std::string dir;
};

TEST_F(ReplayFolder, KeepsTheFiftyNewestAndTheBestAndNothingElseOfOurs) {
    // 70 runs; the best score is in the oldest fifth; a tie for it among the newest.
    for (int minute = 0; minute < 70; ++minute) Touch(Name(minute, minute == 7 ? 900 : minute));
    Touch("notes.txt");
    Touch("trishot_settings.tsreplay.bak");
    std::string error;
    std::vector<std::string> removed = RotateReplayFolder(dir, kReplaysKept, error);
    EXPECT_EQ(error, "");
    // The 50 newest are minutes 20 to 69, and minute 7 stays for its 900: 70 - 51 = 19 go.
    EXPECT_EQ(removed.size(), 19u);
    std::set<std::string> names = Names();
    EXPECT_EQ(names.size(), 50u + 1 + 2);
    for (int minute = 20; minute < 70; ++minute) EXPECT_TRUE(names.count(Name(minute, minute)));
    EXPECT_TRUE(names.count(Name(7, 900)));
    EXPECT_TRUE(names.count("notes.txt"));
    EXPECT_TRUE(names.count("trishot_settings.tsreplay.bak"));

    // The next run beats it: the old best goes once it is no longer among the newest.
    Touch(Name(70, 1000));
    removed = RotateReplayFolder(dir, kReplaysKept, error);
    names = Names();
    EXPECT_FALSE(names.count(Name(7, 900)));
    EXPECT_FALSE(names.count(Name(20, 20)));
    EXPECT_TRUE(names.count(Name(70, 1000)));
    // The 50 newest are now minutes 21 to 70, and the best is among them, so minutes 7 and 20 both
    // go.
    EXPECT_EQ(removed.size(), 2u);
}

TEST_F(ReplayFolder, APracticeRunIsRotatedLikeAnyButNeverKeptAsTheBest) {
    // The oldest run is a practice run with the highest score; the next oldest the best played one.
    const std::string practice = "trishot_2026-01-01_10-00-00_score-99990_practice.tsreplay";
    const std::string practiceCut = "trishot_2026-01-01_10-00-30_score-99990_practice_cut.tsreplay";
    Touch(practice);
    Touch(practiceCut);
    Touch(Name(1, 900));
    for (int minute = 2; minute < 60; ++minute) Touch(Name(minute, 10));
    std::string error;
    RotateReplayFolder(dir, kReplaysKept, error);
    EXPECT_EQ(error, "");
    const std::set<std::string> names = Names();
    EXPECT_FALSE(names.count(practice));
    EXPECT_FALSE(names.count(practiceCut));
    EXPECT_TRUE(names.count(Name(1, 900)));
    // Minutes 10 to 59 are the 50 newest, and the 900 of minute 1 is the one extra. Had a practice
    // score counted as the best, that run would have been deleted.
    EXPECT_EQ(names.size(), 51u);

    // Among the newest, a practice run stays like any other.
    const std::string recent = "trishot_2026-01-02_10-00-00_score-5_practice.tsreplay";
    Touch(recent);
    RotateReplayFolder(dir, kReplaysKept, error);
    EXPECT_TRUE(Names().count(recent));
}

TEST_F(ReplayFolder, ABestScoreAmongTheNewestKeepsTheFolderAtFifty) {
    for (int minute = 0; minute < 55; ++minute) Touch(Name(minute, minute == 54 ? 500 : 10));
    std::string error;
    RotateReplayFolder(dir, kReplaysKept, error);
    // The best is the newest run here, so it takes one of the 50 places and adds no 51st.
    EXPECT_EQ(Names().size(), 50u);
}

TEST_F(ReplayFolder, NamesCarryTheTimeAndScoreAndNeverOverwrite) {
    const std::time_t when = 1797387633;
    const std::string name = ReplayFileName(when, 1230);
    // rfind with position 0 tests for a prefix. The time text in between is left unchecked.
    EXPECT_EQ(name.rfind("trishot_", 0), 0u);
    EXPECT_NE(name.find("_score-1230.tsreplay"), std::string::npos);
    const std::string first = FreeReplayPath(dir, when, 1230);
    // Occupies the first path, so that the second call, with the same time and score, has to find
    // another name.
    Touch(fs::path(first).filename().string());
    const std::string second = FreeReplayPath(dir, when, 1230);
    EXPECT_NE(first, second);
    EXPECT_NE(second.find("_score-1230-2.tsreplay"), std::string::npos);
    // A second copy counts as newer than the first when rotating.
    Touch(fs::path(second).filename().string());
    std::string error;
    // With one place and equal scores, the copy must be both the newest and the best, or two files
    // would stay. Plain text order would get this wrong: '-' sorts before '.', which puts
    // "1230-2.tsreplay" ahead of "1230.tsreplay".
    RotateReplayFolder(dir, 1, error);
    EXPECT_EQ(Names(), std::set<std::string>{fs::path(second).filename().string()});
}

#ifdef _WIN32
TEST(ReplayFolderPlace, IsInTheApplicationDataFolder) {
    const char* appData = std::getenv("APPDATA");
    // Must stop the test here, since building a std::string from a null pointer is undefined.
    ASSERT_NE(appData, nullptr);
    EXPECT_EQ(DefaultReplayFolder(), std::string(appData) + "\\Trishot\\replays");
}
#else
TEST(ReplayFolderPlace, FollowsXdgDataHomeThenHome) {
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate the text getenv pointed to. From here
    // on the two pointers only tell whether a variable was set.
    const std::string data = savedData ? savedData : "", home = savedHome ? savedHome : "";
    setenv("XDG_DATA_HOME", "/data", 1);
    setenv("HOME", "/players/p", 1);
    EXPECT_EQ(DefaultReplayFolder(), "/data/trishot/replays");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as XDG says
    EXPECT_EQ(DefaultReplayFolder(), "/players/p/.local/share/trishot/replays");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultReplayFolder(), "/players/p/.local/share/trishot/replays");
    unsetenv("HOME");
    // With neither variable there is no place to offer, and the answer is an empty path.
    EXPECT_EQ(DefaultReplayFolder(), "");
    // The environment belongs to the whole process, so it is put back for later tests. A variable
    // that was not set before needs nothing, as both are unset by now. The checks above are
    // EXPECTs, so a failure still reaches these lines.
    if (savedData) setenv("XDG_DATA_HOME", data.c_str(), 1);
    if (savedHome) setenv("HOME", home.c_str(), 1);
}

#endif

}  // namespace
