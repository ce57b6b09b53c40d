// The one writer of whole files: the new bytes or the old file, never a part,
// and never a temporary file left behind, whatever fails.
#include "kit/sys/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#endif

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tests that set a file up first need the file system's permissions and
// links, which they only have off Windows.
[[maybe_unused]] void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("atomic-file-" + std::to_string(std::random_device()()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string At(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(AtomicFile, CreatesAndReplacesAFileWithNothingLeftBeside) {
    const std::string big(3 << 20, 'x');  // more than one write may take
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(At("a.bin"), "first", error)) << error;
    EXPECT_EQ(Read(At("a.bin")), "first");
    ASSERT_TRUE(WriteFileAtomically(At("a.bin"), big, error)) << error;
    EXPECT_EQ(Read(At("a.bin")), big);
    ASSERT_TRUE(WriteFileAtomically(At("a.bin"), "", error)) << error;
    EXPECT_EQ(Read(At("a.bin")), "");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"a.bin"});
}

#ifndef _WIN32
TEST_F(AtomicFile, ANewFileKeepsTheOldOnesPermissions) {
    Write(At("a.ini"), "old");
    fs::permissions(At("a.ini"), fs::perms::owner_read | fs::perms::owner_write);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(At("a.ini"), "new", error)) << error;
    EXPECT_EQ(fs::status(At("a.ini")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// Each way to fail, from the first step to the last: the old file stays as it
// was and no temporary file is left.
TEST_F(AtomicFile, AFailureLeavesTheOldFileAndNoTemporaryFile) {
    Write(At("kept.bin"), "old");
    fs::create_directories(At("folder"));
    Write(At("folder/inside"), "");
    std::string error;

    // The temporary file cannot be created.
    EXPECT_FALSE(WriteFileAtomically(At("none/kept.bin"), "new", error));
    EXPECT_EQ(error, "No such file or directory");

    // A write fails halfway: the file size limit stands in for a full disk.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    auto* before = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteFileAtomically(At("kept.bin"), std::string(65536, 'n'), error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, before);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(Read(At("kept.bin")), "old");

    // The rename fails: a folder cannot be replaced by a file.
    EXPECT_FALSE(WriteFileAtomically(At("folder"), "new", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(At("folder")));

    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"folder", "kept.bin"}));
    EXPECT_EQ(Names(At("folder")), std::vector<std::string>{"inside"});
}

TEST_F(AtomicFile, ThroughALinkTheLinkStaysAndTheFileItNamesIsReplaced) {
    fs::create_directories(At("kept"));
    fs::create_directories(At("seen"));
    Write(At("kept/real.ini"), "old");
    fs::create_symlink("../kept/real.ini", At("seen/settings.ini"));
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(At("seen/settings.ini"), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(At("seen/settings.ini")));
    EXPECT_EQ(fs::read_symlink(At("seen/settings.ini")), "../kept/real.ini");
    EXPECT_EQ(Read(At("kept/real.ini")), "new");
    EXPECT_EQ(Names(At("kept")), std::vector<std::string>{"real.ini"});
    EXPECT_EQ(Names(At("seen")), std::vector<std::string>{"settings.ini"});

    // A link to a file not there yet: the file is created where it points.
    fs::create_symlink("../kept/later.ini", At("seen/later.ini"));
    ASSERT_TRUE(WriteFileAtomically(At("seen/later.ini"), "made", error)) << error;
    EXPECT_TRUE(fs::is_symlink(At("seen/later.ini")));
    EXPECT_EQ(Read(At("kept/later.ini")), "made");
}

// A pipe or a device cannot be renamed over (and must never be replaced by a
// file): it is written in place, and its failure is reported. Only pipes made
// here are used, so a faulty writer cannot replace a system's device.
TEST_F(AtomicFile, APipeIsWrittenInPlace) {
    ASSERT_EQ(mkfifo(At("fifo").c_str(), 0600), 0);
    const int reader = open(At("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(At("fifo"), "bytes", error)) << error;
    char got[16] = {};
    const ssize_t length = read(reader, got, sizeof got);
    close(reader);
    EXPECT_EQ(std::string(got, length > 0 ? static_cast<std::size_t>(length) : 0), "bytes");
    EXPECT_TRUE(fs::is_fifo(At("fifo")));
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"fifo"});
}

// /dev/stdout is a link to /proc's link to a pipe, which names no file: the
// pipe is written, as the system follows the links; a pipe whose reader has
// left fails with the reason.
TEST_F(AtomicFile, APipeBehindLinksIsWrittenInPlace) {
    for (const bool readerLeft : {false, true}) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        if (readerLeft) close(ends[0]);
        const std::string link = At("out" + std::to_string(readerLeft));
        fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), link);
        auto* before = std::signal(SIGPIPE, SIG_IGN);
        std::string error;
        const bool written = WriteFileAtomically(link, "through", error);
        std::signal(SIGPIPE, before);
        char got[16] = {};
        // Only what was written is read, so a failed write cannot block the test.
        const ssize_t length = readerLeft || !written ? 0 : read(ends[0], got, sizeof got);
        if (!readerLeft) close(ends[0]);
        close(ends[1]);
        EXPECT_TRUE(fs::is_symlink(link));
        if (readerLeft) {
            EXPECT_FALSE(written);
            EXPECT_EQ(error, "Broken pipe");
        } else {
            EXPECT_TRUE(written) << error;
            EXPECT_EQ(std::string(got, length > 0 ? static_cast<std::size_t>(length) : 0),
                      "through");
        }
    }
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"out0", "out1"}));
}
#endif

}  // namespace
