// Every scene that an input script reaches in a real window ends cleanly: asked
// to close, destroyed from outside, by Escape held, or asked to close while the
// window has lost the focus (the game is paused). Each ends with status 0,
// without a sanitizer report or an X error, and never hangs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "run_trishot.h"

namespace {

struct Scene {
    const char* name;
    int state;  // the dump's state number
    const char* script;
};

// The late scenes (stage clear, stage 2, stage 3, game clear) come only after
// minutes of play that a script cannot repeat in a window, whose clock is real.
const Scene kScenes[] = {
    {"Title", 1, "0 -\n"},
    {"Prologue", 7, "0 -\n10 z\n11 -\n"},
    {"StageOne", 2, "0 -\n10 z\n11 -\n30 c up\n31 up\n"},
    {"GameOver", 3, "0 -\n10 z\n11 -\n30 c\n31 -\n"},  // standing still in stage 1
};

const char* const kActions[] = {"close", "destroy", "escape", "unfocused"};

struct Case {
    Scene scene;
    std::string action;
};

std::vector<Case> EveryCase() {
    std::vector<Case> cases;
    for (const Scene& scene : kScenes) {
        for (const char* action : kActions) cases.push_back({scene, action});
    }
    return cases;
}

// gtest prints the case by this, not as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.scene.name << " " << c.action;
}

class SceneExit : public ::testing::TestWithParam<Case> {};

TEST_P(SceneExit, EndsWithStatusZeroAndNoReport) {
    const Case& c = GetParam();
    const std::string dir = MakeTempDir(std::string("exit-") + c.scene.name + "-" + c.action);
    WriteFile(dir + "/script.txt", c.scene.script);
    const std::string helper = (std::filesystem::path(BuildDir()) / "x_close_window").string();
    const std::string command =
        "bash " + ShellQuote(std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/end_scene_in_xvfb.sh") +
        " " + ShellQuote(TrishotBinary()) + " " + ShellQuote(dir) + " " +
        ShellQuote(dir + "/script.txt") + " " + std::to_string(c.scene.state) + " " + c.action +
        " " + ShellQuote(helper);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == 77) {
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true")
            FAIL() << "no working X display, and CI=true needs one (see above)";
        GTEST_SKIP() << "no working X display on this machine (see above)";
    }
    ASSERT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir + "/stderr.txt");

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

INSTANTIATE_TEST_SUITE_P(EveryReachableScene, SceneExit, ::testing::ValuesIn(EveryCase()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string action = info.param.action;
                             action[0] = static_cast<char>(action[0] - 'a' + 'A');
                             return std::string(info.param.scene.name) + "_" + action;
                         });

}  // namespace
