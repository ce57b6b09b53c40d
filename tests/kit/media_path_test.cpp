// How the game's "media\\name" paths find files on disk.
#include "kit/sdl/pictures/media_path.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>

#include "kit/sys/utf8_path.h"
#include "kit_test_support.h"

namespace {

// The tests fill temporary folders with tiny files and check which path, if any, a game path
// resolves to, then load a picture and a sound through the kit by such names. The files for the
// path checks hold a single byte, because only their names and places count. This helper asks the
// system where the running program lies, which gives the test of the default folders an answer
// that does not come from the code it checks.
std::filesystem::path ExecutableFolder() {
#ifdef _WIN32
    wchar_t name[MAX_PATH];
    GetModuleFileNameW(nullptr, name, MAX_PATH);
    return std::filesystem::path(name).parent_path();
#else
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}

TEST(MediaPath, JapaneseNamesResolveInTheFirstFolderThatHasThem) {
    // The title is only in the second folder, while the boss picture is in both, so the first
    // folder must win for it.
    TempDir first, second;
    // Full-width space and full-width punctuation in the names.
    const std::string title = "タイトル　画面！.png";
    const std::string boss = "ボス（弾）.bmp";
    WriteBytes(second.File(title), "x");
    WriteBytes(first.File(boss), "x");
    WriteBytes(second.File(boss), "x");
    std::filesystem::create_directory(Utf8Path(second.File("音")));
    WriteBytes(second.File("音/爆発.wav"), "x");
    WriteBytes(second.File("Stage.PNG"), "x");

    struct Case {
        std::string gamePath;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"media\\" + title, second.File(title)},
        {"media\\" + boss, first.File(boss)},
        {"media\\音\\爆発.wav", second.File("音/爆発.wav")},
        {"media\\stage.png", second.File("Stage.PNG")},  // the game's names ignore case
        {"media\\none.png", ""},
        {"media\\", ""},
        {"media\\..\\" + title, ""},
        {"../media/x.png", ""},
        {"/abs/other.png", "/abs/other.png"},  // not under media: as it stands
        {"plain.bmp", "plain.bmp"},
    };
    for (const Case& c : cases) {
        const std::string found = ResolveMediaPath(c.gamePath, {first.Path(), second.Path()});
        std::error_code ec;
        // A path that exists is compared by file identity, any other as plain text. The error-code
        // overloads do not throw: if nothing was found, equivalent() returns false and the
        // expectation fails with its message.
        if (!c.expected.empty() && std::filesystem::exists(Utf8Path(c.expected), ec)) {
            // The same file, however the path is spelled (separators, and letter case
            // on Windows, whose file system finds "stage.png" itself).
            EXPECT_TRUE(std::filesystem::equivalent(Utf8Path(found), Utf8Path(c.expected), ec))
                << c.gamePath << " gave " << found;
        } else {
            EXPECT_EQ(found, c.expected) << c.gamePath;
        }
    }
}

// Joining a folder with an absolute path in std::filesystem drops the folder, so a plain join
// would reach the other file. That file does exist, so the empty result cannot come from a missing
// file.
TEST(MediaPath, ARootedNameNeverLeavesTheMediaFolders) {
    TempDir media, elsewhere;
    WriteBytes(elsewhere.File("secret.png"), "x");
    // media\ followed by an absolute path, written with the game's separator.
    std::string rooted = "media\\" + elsewhere.File("secret.png");
    for (char& c : rooted) {
        if (c == '/') c = '\\';
    }
    EXPECT_EQ(ResolveMediaPath(rooted, {media.Path()}), "") << rooted;
}

TEST(MediaPath, ParentComponentsAreFoundWithEitherSeparator) {
    struct Case {
        const char* path;
        bool parent;
    };
    // Only a whole component of two dots counts, at the start, in the middle or at the end; names
    // that merely contain dots, and three dots alone, do not.
    const Case cases[] = {
        {"media\\..\\x", true},    {"../x", true},           {"a/..", true},        {"..", true},
        {"media\\..x.png", false}, {"media\\x..png", false}, {"media\\...", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HasParentComponent(c.path), c.parent) << c.path;
}

TEST(MediaPath, DefaultFoldersAreBesideTheExecutableThenShareThenWorkingFolder) {
    const std::vector<std::string> dirs = DefaultMediaDirs();
    // Asserted, not just expected, because the lines below index all three entries.
    ASSERT_EQ(dirs.size(), 3u);
    const std::filesystem::path exeDir = ExecutableFolder();
    EXPECT_EQ(dirs[0], Utf8String(exeDir / "media"));
    // The comparison is by text, so the ".." must stay in the path unresolved.
    EXPECT_EQ(dirs[1], Utf8String(exeDir / ".." / "share" / "trishot" / "media"));
    EXPECT_EQ(dirs[2], "media");
}

TEST(MediaPath, TheKitLoadsImagesAndSoundsByJapaneseNames) {
    // The kit is built before its files are written, so the loads must find files that were not
    // there when it started.
    HeadlessKit kit;
    WritePng(kit.Media().File("自機　ショット！.png"), 2, 2, [](int, int) { return kRed; });
    WriteWav(kit.Media().File("効果音　１！.wav"), 50);
    // A result of 0 or more is a loaded picture or sound; the last check makes sure that neither
    // load left a failure message.
    EXPECT_GE(kit->LoadImageFile("media\\自機　ショット！.png"), 0);
    EXPECT_GE(kit->LoadSoundFile("media\\効果音　１！.wav", 1), 0);
    EXPECT_STREQ(kit->LastLoadFailure(), "");
}

}  // namespace
