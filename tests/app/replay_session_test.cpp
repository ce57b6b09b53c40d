// A run in a window records itself into the replay folder: named by its best
// score, and the folder rotated after the new file is written.
#include "app/replay_session.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "app/replay_folder.h"
#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "support/recording_kit.h"

namespace {

namespace fs = std::filesystem;

// Points XDG_DATA_HOME at a new random folder, so that DefaultReplayFolder, and with it the
// session, works there and not on the player's own replays.
class ReplaySessionFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("trishot-session-" + std::to_string(random()));
            if (fs::create_directory(candidate)) dir_ = candidate.string();
        }
        ASSERT_FALSE(dir_.empty());
        // Copied before setenv, which may make the pointer invalid. The optional keeps a variable
        // set to an empty text apart from one that was not set, and TearDown puts back either
        // state.
        if (const char* saved = std::getenv("XDG_DATA_HOME")) saved_ = saved;
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (saved_) {
            setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(DefaultReplayFolder()))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string dir_;
    std::optional<std::string> saved_;
    RecordingKitScope scope;
};

TEST_F(ReplaySessionFolder, AWindowRunIsSavedUnderItsBestScoreAndTheFolderRotated) {
    // A full folder of older runs.
    const std::string folder = DefaultReplayFolder();
    fs::create_directories(folder);
    // Times 60 seconds apart give each file its own name and a clear order; i = 0 is the oldest.
    // All score 0, so none is kept for its score.
    for (std::size_t i = 0; i < kReplaysKept; ++i) {
        std::ofstream(folder + "/" + ReplayFileName(1000000000 + 60 * i, 0)) << "x";
    }
    const std::string oldest = ReplayFileName(1000000000, 0);

    Options options;  // a window run, as with no option
    ReplaySession session(options, "1.2.3");
    std::string error;
    ASSERT_TRUE(session.Prepare(error)) << error;
    // No seed was given, so Prepare has to have chosen one for the recording.
    ASSERT_TRUE(session.Seed().has_value());
    session.Wrap(scope.kit);
    ShootGame game;
    // 1230 points, then a new play-through back at zero before the window closes.
    game.scoreThousands = 1;
    game.scoreHundreds = 2;
    game.scoreTens = 3;
    FrameCount = 1;
    session.AfterFrame(game);
    // The score is back at zero when Finish sees the game, so the 1230 in the file's name can only
    // come from what AfterFrame noted earlier.
    game.scoreThousands = game.scoreHundreds = game.scoreTens = 0;
    FrameCount = 2;
    session.AfterFrame(game);
    EXPECT_EQ(session.Finish(game), ExitStatus::kNormalEnd);

    const std::set<std::string> names = Names();
    // The folder was full, so the new file makes one too many and the rotation drops the oldest.
    EXPECT_EQ(names.size(), kReplaysKept);
    EXPECT_EQ(names.count(oldest), 0u);
    int ours = 0;
    for (const std::string& name : names) {
        if (name.find("_score-1230.tsreplay") != std::string::npos) ++ours;
    }
    EXPECT_EQ(ours, 1) << *names.rbegin();
}

}  // namespace
#endif
