// The Practice page's source: the best replay that plays, practice runs
// never, a damaged or diverging better one named and passed over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/practice_source.h"
#include "kit/journal/replay_file.h"

namespace fs = std::filesystem;

namespace {

class PracticeSourceFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = ::testing::TempDir() + "/practice_source_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run of the same test left, which would otherwise compete as a
        // source.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void Save(const std::string& name, std::int64_t best, bool practice = false) {
        Journal j;
        j.header.gameVersion = "9.9";
        j.header.bestScore = best;
        // The seed repeats the score, so surveyed and diverging can name a replay by its score:
        // 900 means the run that scored 900.
        j.header.seed = static_cast<std::uint32_t>(best);
        j.header.practice = practice;
        std::string error;
        // A failing ASSERT in a helper returns from the helper only; the test itself goes on.
        ASSERT_TRUE(SaveReplay(dir_ + "/" + name, j, error)) << error;
    }
    // Every replay plays and reached stage 1 at 65 and the first boss at 2766, except those
    // whose seed is in `diverging`.
    SceneSurvey Survey(std::vector<std::uint32_t> diverging = {}) {
        // The list is captured by value because the parameter is gone once Survey returns. The
        // fixture is captured by pointer, so the function must not outlive the test.
        return [this, diverging](const Journal& replay, std::vector<PracticeScene>& scenes,
                                 std::string& why) {
            // Noted before the divergence check, so refused replays are listed too.
            surveyed.push_back(replay.header.seed);
            for (std::uint32_t seed : diverging) {
                if (replay.header.seed == seed) {
                    why = "it diverges at iteration 600";
                    return false;
                }
            }
            scenes = {{"stage 1", 65}, {"first boss", 2766}};
            return true;
        };
    }
    std::string dir_;
    std::vector<std::uint32_t> surveyed;
};

TEST_F(PracticeSourceFolder, TheBestPlayedRunIsChosenAndItsScenesShownWithTheirTimes) {
    Save("a.tsreplay", 500);
    Save("b.tsreplay", 900);
    Save("drill.tsreplay", 5000, true);  // a practice run scores more: never the source
    const PracticeSource source = FindPracticeSource(dir_, "9.9", Survey());
    EXPECT_EQ(fs::path(source.path).filename(), "b.tsreplay");
    // One entry proves two things: the practice run was never surveyed, and the search stopped at
    // the first replay that plays, without trying the 500.
    EXPECT_EQ(surveyed, (std::vector<std::uint32_t>{900}));
    MenuValues values;
    ShowPractice(source, values);
    EXPECT_EQ(values.practiceNote, "from b.tsreplay");
    ASSERT_EQ(values.practiceScenes.size(), 2u);
    EXPECT_EQ(values.practiceScenes[1].name, "first boss");
    // 2766 iterations / 60 = 46.1 seconds, cut to 46.
    EXPECT_EQ(values.practiceScenes[1].time, "0:46");
}

TEST_F(PracticeSourceFolder, ADamagedOrDivergingBestIsNamedAndTheNextBestOffered) {
    Save("a.tsreplay", 500);
    Save("b.tsreplay", 900);
    std::ofstream(dir_ + "/broken.tsreplay") << "not a replay";
    // {900} is a list holding one seed, not a length. The 900 is refused by the survey and
    // broken.tsreplay cannot be read as a replay, which leaves the 500.
    const PracticeSource source = FindPracticeSource(dir_, "9.9", Survey({900}));
    EXPECT_EQ(fs::path(source.path).filename(), "a.tsreplay");
    ASSERT_EQ(source.skipped.size(), 2u);
    MenuValues values;
    ShowPractice(source, values);
    EXPECT_NE(values.practiceNote.find("a.tsreplay"), std::string::npos) << values.practiceNote;
    EXPECT_NE(values.practiceNote.find("1 more cannot be played"), std::string::npos)
        << values.practiceNote;
    // Looks through all the reasons, so the test does not depend on the order in which files were
    // skipped.
    bool namedDiverging = false;
    for (const std::string& why : source.skipped)
        namedDiverging = namedDiverging || why == "b.tsreplay: it diverges at iteration 600";
    EXPECT_TRUE(namedDiverging);
}

// Of equal scores the newer (the names hold the date); what is not a replay is not one to name.
TEST_F(PracticeSourceFolder, OfEqualBestsTheNewerIsChosenAndOtherFilesAreLeftAlone) {
    Save("trishot_2026-12-01_10-00-00_score-900.tsreplay", 900);
    Save("trishot_2026-12-02_10-00-00_score-900.tsreplay", 900);
    std::ofstream(dir_ + "/notes.txt") << "not a replay";
    const PracticeSource source = FindPracticeSource(dir_, "9.9", Survey());
    EXPECT_EQ(fs::path(source.path).filename(), "trishot_2026-12-02_10-00-00_score-900.tsreplay");
    // notes.txt holds the same text as broken.tsreplay in the test above, but without the
    // .tsreplay ending it is not even counted as skipped.
    EXPECT_EQ(source.skipped.size(), 0u);
}

// The page shows the source it is given now, none of an earlier one's scenes.
TEST_F(PracticeSourceFolder, ThePageShowsOnlyTheScenesOfTheSourceGiven) {
    Save("a.tsreplay", 500);
    MenuValues values;
    ShowPractice(FindPracticeSource(dir_, "9.9", Survey()), values);
    ASSERT_EQ(values.practiceScenes.size(), 2u);
    // The same values object is used again on purpose: a fresh one would have no scenes to clear,
    // and the test would prove nothing.
    ShowPractice(PracticeSource{}, values);
    EXPECT_TRUE(values.practiceScenes.empty());
    EXPECT_EQ(values.practiceNote, "no replay yet");
}

// Seconds are cut, not rounded: 7867 / 60 = 131.1, so 131 seconds, shown as 2:11. Minutes do not
// roll over into hours: 216000 iterations are 3600 seconds, shown as 60:00.
TEST(PracticeTime, MinutesAndSecondsAtSixtyIterationsASecond) {
    const struct {
        std::uint64_t iteration;
        const char* time;
    } cases[] = {{0, "0:00"},    {59, "0:00"},   {60, "0:01"},     {3599, "0:59"},
                 {3600, "1:00"}, {7867, "2:11"}, {36000, "10:00"}, {216000, "60:00"}};
    for (const auto& c : cases) EXPECT_EQ(PracticeTime(c.iteration), c.time) << c.iteration;
}

TEST_F(PracticeSourceFolder, AnEmptyFolderSaysNoReplayYet) {
    const PracticeSource source = FindPracticeSource(dir_, "9.9", Survey());
    EXPECT_TRUE(source.path.empty());
    MenuValues values;
    ShowPractice(source, values);
    EXPECT_EQ(values.practiceNote, "no replay yet");
    EXPECT_TRUE(values.practiceScenes.empty());
}

}  // namespace
