// The installed game: `cmake --install` into a fresh prefix gives a program
// that finds its media from any folder and through a symlink on the PATH, and
// a desktop entry, AppStream file and manual page that the desktop's own tools
// accept.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "run_trishot.h"

namespace fs = std::filesystem;

namespace {

struct Output {
    int status = -1;
    std::string text;  // standard output and standard error together
};

// Runs a shell command line, as written.
Output Shell(const std::string& command) {
    Output out;
    const std::string dir = MakeTempDir("install-shell-" + std::to_string(::getpid()));
    const std::string file = dir + "/output";
    const int raw = std::system((command + " >" + ShellQuote(file) + " 2>&1 </dev/null").c_str());
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    out.text = ReadFile(file);
    fs::remove_all(dir);
    return out;
}

// The tools the desktop and Debian check these files with (scripts/deps.sh
// installs them).
void RequireTool(const std::string& tool, const std::string& package) {
    if (Shell("command -v " + tool).status != 0)
        FAIL() << tool << " is missing: apt-get install " << package;
}

// A prefix outside the build folder with the build installed into it, and an
// empty folder to run from; both removed afterwards.
class Installed : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "trishot-install-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        prefix_ = root_ / "prefix";
        elsewhere_ = root_ / "elsewhere";
        fs::create_directories(elsewhere_);
        const Output install =
            Shell(ShellQuote(TRISHOT_CMAKE_COMMAND) + " --install " + ShellQuote(BuildDir()) +
                  " --prefix " + ShellQuote(prefix_.string()));
        ASSERT_EQ(install.status, 0) << install.text;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // The installed program run from the empty folder, as written (not resolved).
    RunResult RunInstalled(const std::vector<std::string>& args) const {
        return RunTrishot(args,
                          "cd " + ShellQuote(elsewhere_.string()) + " && " +
                              ShellQuote((prefix_ / TRISHOT_INSTALL_BINDIR / "trishot").string()));
    }

    fs::path root_, prefix_, elsewhere_;
};

TEST_F(Installed, RunsFromAnotherFolderAndThroughASymlinkOnThePath) {
    RunResult direct = RunInstalled({"--headless", "--frames", "600"});
    EXPECT_EQ(direct.status, 0) << direct.err;

    const fs::path onPath = root_ / "path";
    fs::create_directories(onPath);
    fs::create_symlink(prefix_ / TRISHOT_INSTALL_BINDIR / "trishot", onPath / "trishot");
    RunResult linked =
        RunTrishot({"--headless", "--frames", "600"},
                   "cd / && PATH=" + ShellQuote(onPath.string()) + ":\"$PATH\" trishot");
    EXPECT_EQ(linked.status, 0) << linked.err;
}

TEST_F(Installed, AMissingMediaFileStopsStartUpNamingIt) {
    // One file of each kind the game loads.
    for (const char* name : {"主人公.png", "zako01.bmp", "bom35.wav", "迫る危機.mp3"}) {
        SCOPED_TRACE(name);
        const fs::path media = prefix_ / "share" / "trishot" / "media";
        const fs::path file = media / fs::u8path(name), aside = root_ / "aside";
        fs::rename(file, aside);
        RunResult run = RunInstalled({"--headless", "--frames", "3"});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
        fs::rename(aside, file);
    }
}

TEST_F(Installed, PutsEveryFileWhereTheDesktopLooks) {
    const fs::path share = prefix_ / "share";
    for (const fs::path& file :
         {share / "applications" / "trishot.desktop", share / "metainfo" / "trishot.metainfo.xml",
          share / "man" / "man6" / "trishot.6.gz", share / "doc" / "trishot" / "copyright"}) {
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
    for (int size : {32, 48, 64, 128, 256}) {
        const std::string edge = std::to_string(size);
        const fs::path icon =
            share / "icons" / "hicolor" / (edge + "x" + edge) / "apps" / "trishot.png";
        EXPECT_EQ(
            ReadFile(icon.string()),
            ReadFile(
                (fs::path(BuildDir()) / "media" / "icons" / ("trishot-" + edge + ".png")).string()))
            << icon;
    }
    // The media folder holds what the build generated, nothing less, nothing more.
    auto files = [](const fs::path& dir) {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) names.insert(fs::relative(e.path(), dir).string());
        return names;
    };
    std::set<std::string> built = files(fs::path(BuildDir()) / "media");
    built.erase(".stamp");
    EXPECT_EQ(files(share / "trishot" / "media"), built);
}

TEST_F(Installed, TheDesktopEntryAndAppStreamFilePassTheirValidators) {
    RequireTool("desktop-file-validate", "desktop-file-utils");
    RequireTool("appstreamcli", "appstream");
    const fs::path share = prefix_ / "share";
    const Output desktop = Shell("desktop-file-validate " +
                                 ShellQuote((share / "applications" / "trishot.desktop").string()));
    EXPECT_EQ(desktop.status, 0) << desktop.text;
    EXPECT_EQ(desktop.text, "");  // hints and warnings are printed, and fail nothing
    const Output metainfo =
        Shell("appstreamcli validate --no-net " +
              ShellQuote((share / "metainfo" / "trishot.metainfo.xml").string()));
    EXPECT_EQ(metainfo.status, 0) << metainfo.text;
    EXPECT_EQ(metainfo.text.find("W:"), std::string::npos) << metainfo.text;
    const std::string xml = ReadFile((share / "metainfo" / "trishot.metainfo.xml").string());
    EXPECT_NE(xml.find("<release version=\"" TRISHOT_PROJECT_VERSION "\""), std::string::npos)
        << "the AppStream release is not " TRISHOT_PROJECT_VERSION;
}

TEST_F(Installed, TheManualPageRendersWithoutWarningsAndCoversEveryOption) {
    RequireTool("man", "man-db");
    const std::string page =
        ShellQuote((prefix_ / "share" / "man" / "man6" / "trishot.6.gz").string());
    // Warnings go to standard error; the page itself is thrown away here.
    const Output warnings = Shell("{ MANWIDTH=80 man --warnings -l " + page + " >/dev/null; }");
    EXPECT_EQ(warnings.status, 0) << warnings.text;
    EXPECT_EQ(warnings.text, "");
    const Output rendered = Shell("MANWIDTH=80 man -l " + page + " 2>/dev/null");
    ASSERT_EQ(rendered.status, 0);
    EXPECT_NE(rendered.text.find("Trishot " TRISHOT_PROJECT_VERSION), std::string::npos);

    // Every option the program itself lists, and those its command line is
    // designed to grow, are documented.
    RunResult help = RunInstalled({"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    std::set<std::string> options = {"--fullscreen", "--windowed",   "--scale",  "--scale-mode",
                                     "--settings",   "--record",     "--replay", "--draw-all",
                                     "--control",    "--dump-detail"};
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    for (const std::string& name : options) {
        // Rendered text may hyphenate a word at a line end; option names are
        // kept whole by the page's own markup.
        EXPECT_NE(rendered.text.find(name), std::string::npos) << name << " is not documented";
    }
}

TEST_F(Installed, VersionIsTheProjectVersion) {
    RunResult run = RunInstalled({"--version"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "trishot " TRISHOT_PROJECT_VERSION "\n");
}

}  // namespace
