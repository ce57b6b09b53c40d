// Every scene ends cleanly in a real window: asked to close, destroyed from
// outside, by Escape held, asked to close while the window has lost the focus,
// or paused with P and then closed or left with Escape. The early scenes are
// reached by an input script; the late ones, which a script cannot reach in a
// window (its clock is real), by watching a replay of the play-through
// recorded headless. Each ends with status 0, without a sanitizer report or an
// X error, and never hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>

#include "run_trishot.h"

namespace {

struct Scene {
    const char* name;
    int state;           // the dump's state number
    const char* script;  // nullptr: the replay of the play-through
};

const Scene kScenes[] = {
    {"Title", 1, "0 -\n"},
    {"Prologue", 7, "0 -\n10 z\n11 -\n"},
    {"StageOne", 2, "0 -\n10 z\n11 -\n30 c up\n31 up\n"},
    {"GameOver", 3, "0 -\n10 z\n11 -\n30 c\n31 -\n"},  // standing still in stage 1
};

const char* const kActions[] = {"close", "destroy", "escape", "unfocused"};

// Watched at 4x until the scene comes; the replay ends some seconds into game
// clear, which is long enough to act in.
const Scene kLateScenes[] = {
    {"StageClear", 6, nullptr},
    {"StageTwo", 5, nullptr},
    {"StageThree", 8, nullptr},
    {"GameClear", 4, nullptr},
};
const char* const kLateActions[] = {"close", "escape"};
constexpr int kReplayIterations = 7860;

const char* const kPausedActions[] = {"pause-close", "pause-escape"};

struct Case {
    Scene scene;
    std::string action;
};

std::vector<Case> EveryCase() {
    std::vector<Case> cases;
    for (const Scene& scene : kScenes) {
        for (const char* action : kActions) cases.push_back({scene, action});
    }
    for (const Scene& scene : kLateScenes) {
        for (const char* action : kLateActions) cases.push_back({scene, action});
    }
    for (const char* action : kPausedActions) cases.push_back({kScenes[2], action});
    return cases;
}

// The play-through recorded headless by this build (a replay plays only in the
// version that made it).
std::string RecordPlayThrough(const std::string& dir) {
    const std::string replay = dir + "/play_through.tsreplay";
    const RunResult run =
        RunTrishot({"--headless", "--seed", "1", "--input",
                    std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/play_through_seed1.txt",
                    "--frames", std::to_string(kReplayIterations), "--record", replay});
    EXPECT_EQ(run.status, 0) << run.err;
    return replay;
}

// gtest prints the case by this, not as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.scene.name << " " << c.action;
}

class SceneExit : public ::testing::TestWithParam<Case> {};

TEST_P(SceneExit, EndsWithStatusZeroAndNoReport) {
    const Case& c = GetParam();
    const std::string dir = MakeTempDir(std::string("exit-") + c.scene.name + "-" + c.action);
    std::string script = dir + "/script.txt";
    if (c.scene.script != nullptr) {
        WriteFile(script, c.scene.script);
    } else {
        script = RecordPlayThrough(dir);
        ASSERT_FALSE(::testing::Test::HasFailure());
    }
    const std::string helper = (std::filesystem::path(BuildDir()) / "x_close_window").string();
    const std::string command =
        "bash " + ShellQuote(std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/end_scene_in_xvfb.sh") +
        " " + ShellQuote(TrishotBinary()) + " " + ShellQuote(dir) + " " + ShellQuote(script) + " " +
        std::to_string(c.scene.state) + " " + c.action + " " + ShellQuote(helper);
    const std::optional<int> status = RunXvfbScript(command);
    if (!status) GTEST_SKIP() << "no working X display on this machine (see above)";
    ASSERT_EQ(*status, 0) << ReadFile(dir + "/stderr.txt");

    std::istringstream result(ReadFile(dir + "/result"));
    std::string exitStatus;
    long ms = -1;
    result >> exitStatus >> ms;
    const std::string err = ReadFile(dir + "/stderr.txt");
    ASSERT_NE(exitStatus, "hung") << "still running 5 s after the " << c.action << "\n" << err;
    EXPECT_EQ(exitStatus, "0") << err;
    // How soon it ended is measured, not asserted (a loaded machine is slow);
    // bench/scene_exit.sh gives the figures.
    RecordProperty("endedAfterMs", static_cast<int>(ms));
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
    EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
    EXPECT_EQ(err.find("X Error"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneExit, ::testing::ValuesIn(EveryCase()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // pause-close gives PauseClose
                             std::string action;
                             bool upper = true;
                             for (char ch : info.param.action) {
                                 if (ch == '-') {
                                     upper = true;
                                     continue;
                                 }
                                 action += upper ? static_cast<char>(ch - 'a' + 'A') : ch;
                                 upper = false;
                             }
                             return std::string(info.param.scene.name) + "_" + action;
                         });

}  // namespace
