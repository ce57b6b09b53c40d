// The generator itself: the same files on every run, and clear failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "media_paths.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
  public:
    explicit TempDir(const std::string& tag)
        : path_(fs::temp_directory_path() /
                ("trishot-media-" + tag + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

int RunMkmedia(const std::string& arguments) {
    // Built with append rather than operator+ chains, which trip a false
    // -Wrestrict warning in GCC 12 at -O3.
    std::string command = "\"";
    command.append(Mkmedia().string()).append("\" ").append(arguments).append(" >/dev/null 2>&1");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file below dir, as a path relative to it.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) names.insert(fs::relative(e.path(), dir).string());
    return names;
}

TEST(Mkmedia, TwoRunsWriteTheSameBytes) {
    TempDir a("a"), b("b");
    ASSERT_EQ(RunMkmedia("--out \"" + a.Path().string() + "\""), 0);
    ASSERT_EQ(RunMkmedia("--out \"" + b.Path().string() + "\""), 0);
    const std::set<std::string> names = Names(a.Path());
    ASSERT_EQ(names, Names(b.Path()));
    EXPECT_EQ(names.size(), 59u);  // 43 pictures, 11 sounds and 5 icons
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Read(a.Path() / name) == Read(b.Path() / name));
    }
}

TEST(Mkmedia, RefusesBadCommandLinesAndUnwritableFolders) {
    TempDir dir("bad");
    const fs::path file = dir.Path() / "plain-file";
    std::ofstream(file) << "x";
    struct Case {
        const char* what;
        std::string arguments;
    };
    const Case cases[] = {
        {"no action", ""},
        {"unknown option", "--frobnicate"},
        {"missing value", "--out"},
        {"folder inside a file", "--out \"" + (file / "media").string() + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(RunMkmedia(c.arguments), 0);
    }
}

TEST(Mkmedia, DrawsAContactSheet) {
    TempDir dir("sheet");
    const fs::path sheet = dir.Path() / "sheet.png";
    ASSERT_EQ(RunMkmedia("--contact-sheet \"" + sheet.string() + "\""), 0);
    EXPECT_EQ(Head(sheet, 4), "\x89PNG");
}

}  // namespace
