// Start-up stops with status 1 and names the file when any required media file is missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "required_media.h"
#include "run_trishot.h"

namespace fs = std::filesystem;

namespace {

// Each parameter is compared with bare file names in the media folder, so an entry must carry no
// directory part.
class MissingMedia : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingMedia, StartUpFailsNamingTheFile) {
    // A private copy of the program (a hard link) with a media folder that lacks one file.
    std::string missing = GetParam();
    // MakeTempDir empties a folder that already exists, so each file gets its own; the hash keeps
    // the file's characters out of the folder name.
    std::string dir = MakeTempDir("missing-" + std::to_string(std::hash<std::string>{}(missing)));
    fs::path binary = fs::path(dir) / "trishot";
    // A hard link has a path of its own next to the private media folder, where a symlink could be
    // resolved back to the build tree. Both paths must be on one file system.
    fs::create_hard_link(TrishotBinary(), binary);
    fs::create_directory(fs::path(dir) / "media");
    for (const auto& entry : fs::directory_iterator(fs::path(BuildDir()) / "media")) {
        // The name is read as UTF-8 whatever the locale.
        if (entry.path().filename() == fs::u8path(missing)) continue;
        fs::create_symlink(entry.path(), fs::path(dir) / "media" / entry.path().filename());
    }
    // RunTrishot puts this argument into the shell command as written, so the path is quoted here.
    RunResult run = RunTrishot({"--headless", "--frames", "3"}, ShellQuote(binary.string()));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("ファイル読み込みエラー"), std::string::npos) << run.err;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryRequiredFile, MissingMedia, ::testing::ValuesIn(kRequiredMedia));

TEST(Media, TheStageClearCaptionIsOptional) {
    std::string dir = MakeTempDir("no-stageclear");
    fs::path binary = fs::path(dir) / "trishot";
    fs::create_hard_link(TrishotBinary(), binary);
    fs::create_directory(fs::path(dir) / "media");
    for (const auto& entry : fs::directory_iterator(fs::path(BuildDir()) / "media")) {
        // The same set-up as above, but with this file left out the run must reach its third frame
        // and end with 0.
        if (entry.path().filename() == "STAGECLEAR.png") continue;
        fs::create_symlink(entry.path(), fs::path(dir) / "media" / entry.path().filename());
    }
    RunResult run = RunTrishot({"--headless", "--frames", "3"}, ShellQuote(binary.string()));
    EXPECT_EQ(run.status, 0) << run.err;
    fs::remove_all(dir);
}

}  // namespace
