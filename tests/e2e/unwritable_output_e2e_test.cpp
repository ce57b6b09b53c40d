// Output that cannot be written (a full device, a file size limit standing in
// for a full disk, a closed pipe, a missing folder): status 2 with the reason,
// never a signal or a hang, and never a partial file left at the path.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "run_trishot.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* name;
    std::vector<std::string> output;  // the --dump or --screenshot option, {dir} for the folder
    const char* prefix;               // shell words before the program ("ulimit -f 8;")
    const char* reason;               // expected on stderr
    const char* leftOver;             // a file that must not exist afterwards, "" for none
    bool pipeClosed = false;          // standard output goes to a reader that has left
};

const Case kCases[] = {
    {"DumpIntoAFullDevice", {"--dump", "/dev/full"}, "", "No space left on device", ""},
    {"DumpIntoAFileSizeLimit",
     {"--dump", "{dir}/d.json"},
     "ulimit -f 8;",
     "File too large",
     "d.json"},
    {"DumpIntoAMissingFolder",
     {"--dump", "{dir}/none/d.json"},
     "",
     "No such file or directory",
     "none"},
    {"DumpIntoAClosedPipe", {"--dump", "-"}, "", "Broken pipe", "", true},
    {"ScreenshotIntoAFullDevice",
     {"--screenshot", "200:/dev/full"},
     "",
     "No space left on device",
     ""},
    {"ScreenshotIntoAFileSizeLimit",
     {"--screenshot", "200:{dir}/s.png"},
     "ulimit -f 8;",
     "File too large",
     "s.png"},
    {"ScreenshotIntoAMissingFolder",
     {"--screenshot", "200:{dir}/none/s.png"},
     "",
     "No such file or directory",
     "none"},
    {"ScreenshotIntoAClosedPipe", {"--screenshot", "200:/dev/stdout"}, "", "Broken pipe", "", true},
};

// gtest prints the case by this, not as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class UnwritableOutput : public ::testing::TestWithParam<Case> {};

TEST_P(UnwritableOutput, EndsWithStatusTwoAndTheReason) {
    const Case& c = GetParam();
    const std::string dir = MakeTempDir(std::string("unwritable-") + c.name);
    // A failing dump ends the run at once; a failing screenshot lets it go on.
    const bool dump = c.output[0] == "--dump";
    std::string command = c.prefix;
    command.append(" ").append(ShellQuote(TrishotBinary()));
    command.append(" --headless --frames ").append(dump ? "3000" : "201");
    std::string path;
    for (std::string word : c.output) {
        if (auto at = word.find("{dir}"); at != std::string::npos) word.replace(at, 5, dir);
        path = word;
        command.append(" ").append(ShellQuote(word));
    }
    const std::string status = ShellQuote(dir + "/status");
    command.append(" 2>").append(ShellQuote(dir + "/stderr")).append(" </dev/null");
    if (c.pipeClosed) {
        // The reader of the pipe has left before the first line comes.
        command = "(" + command;
        command.append("; echo $? >").append(status).append(") | true");
    } else {
        command.append(" >/dev/null; echo $? >").append(status);
    }
    const int raw = std::system(("timeout 300 sh -c " + ShellQuote(command)).c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << raw;
    ASSERT_NE(WEXITSTATUS(raw), 124) << "still running after 300 s";
    const std::string err = ReadFile(dir + "/stderr");
    EXPECT_EQ(std::atoi(ReadFile(dir + "/status").c_str()), 2) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    if (path.find(':') != std::string::npos) path = path.substr(path.find(':') + 1);
    EXPECT_NE(err.find(path == "-" ? "standard output" : path), std::string::npos) << err;
    if (*c.leftOver != '\0') {
        EXPECT_FALSE(fs::exists(fs::path(dir) / c.leftOver));
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWayToFail, UnwritableOutput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
