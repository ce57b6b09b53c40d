// Start-up stops with status 1 and names the file when a music file is there
// but is not an MP3 that decodes, although the music is no longer decoded whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run_trishot.h"

namespace fs = std::filesystem;

namespace {

// Each case builds a throwaway directory holding the binary and its media, with one music file
// replaced by `bytes`, then expects a headless start to fail.
struct Corruption {
    const char* file;
    const char* what;
    std::string bytes;
};

class CorruptMusic : public ::testing::TestWithParam<Corruption> {};

TEST_P(CorruptMusic, StartUpFailsNamingTheFile) {
    const Corruption& c = GetParam();
    std::string dir = MakeTempDir(std::string("corrupt-") + c.what);
    fs::path binary = fs::path(dir) / "trishot";
    // A hard link has no target leading back to the build directory, but it needs both directories
    // on one file system and throws otherwise.
    fs::create_hard_link(TrishotBinary(), binary);
    fs::create_directory(fs::path(dir) / "media");
    for (const auto& entry : fs::directory_iterator(fs::path(BuildDir()) / "media")) {
        // Without this skip the write below would follow the symlink and overwrite the build's own
        // music file.
        if (entry.path().filename() == fs::u8path(c.file)) continue;
        fs::create_symlink(entry.path(), fs::path(dir) / "media" / entry.path().filename());
    }
    std::ofstream(fs::path(dir) / "media" / fs::u8path(c.file), std::ios::binary) << c.bytes;
    RunResult run = RunTrishot({"--headless", "--frames", "3"}, ShellQuote(binary.string()));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("ファイル読み込みエラー"), std::string::npos) << run.err;
    fs::remove_all(dir);
}

// The ID3 case passes its length, 10, because the literal holds zero bytes and would otherwise end
// after four characters.
const Corruption kCorruptions[] = {
    {"迫る危機.mp3", "text", "this is not a sound at all"},
    {"大決戦！！.mp3", "sync", std::string("\xFF\xFB") + std::string(4000, 'x')},
    {"music17.mp3", "empty", ""},
    {"music14.mp3", "id3only", std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10)},
};

INSTANTIATE_TEST_SUITE_P(LongMusic, CorruptMusic, ::testing::ValuesIn(kCorruptions),
                         [](const ::testing::TestParamInfo<Corruption>& info) {
                             // Test names allow only ASCII letters, digits and underscores, so
                             // `what` must keep to those and be unique; the file names would not
                             // do.
                             return std::string(info.param.what);
                         });

}  // namespace
