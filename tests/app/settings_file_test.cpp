// The settings file: what is read, what is warned about, and that writing it
// back keeps everything the player wrote.
#include <gtest/gtest.h>

#include "app/menu_settings.h"
#include "app/settings_file.h"
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Runs SettingsFile against real files in a temporary folder: a test writes some text, loads it,
// often hands over a change, saves, then compares the file and the warnings. Each test gets its
// own folder and path from the fixture. warnings_ gathers the output of every SettingsFile given
// it, so tests that judge several cases one by one use a local stream or clear it between cases.
// Changes go in as a before and after pair, and only fields that differ count as changed. The path
// tests need no fixture and work on environment variables instead.
class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A new folder of a random name (mkdtemp is not everywhere).
        std::random_device random;
        // create_directory returns false when the name is already taken, so the loop draws
        // another. dir_ stays empty until a folder was really made, which is what the check after
        // the loop relies on.
        for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("trishot-settings-" + std::to_string(random()));
            if (fs::create_directory(candidate)) dir_ = candidate.string();
        }
        // A fatal failure here makes GoogleTest skip the test's body, so no test runs with an
        // empty path_.
        ASSERT_FALSE(dir_.empty());
        path_ = dir_ + "/settings.ini";
    }
    // The error_code overloads keep a failed clean-up from throwing; the result is ignored on
    // purpose.
    void TearDown() override {
        std::error_code ec;
        // Deleting entries needs write permission on the folder that holds them, so this comes
        // before remove_all.
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before the next call reads it.
    void Write(const std::string& text) { std::ofstream(path_) << text; }
    // A missing file and an empty one both come back as an empty string.
    std::string Read() const {
        std::ifstream in(path_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Splits what warnings_ holds so far, one entry per line; the newline that ends the last
    // warning adds no empty entry.
    std::vector<std::string> WarningLines() const {
        std::vector<std::string> lines;
        std::stringstream in(warnings_.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::string dir_;
    std::string path_;
    std::ostringstream warnings_;
};

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsQuietlyAndIsCreatedListingEverySetting) {
    SettingsFile file(path_, warnings_);
    const Settings settings = file.Load();
    EXPECT_FALSE(settings.fullscreen);
    // Scale and width test false while no file gives them, which keeps "not given" apart from a
    // real size such as 1.
    EXPECT_FALSE(settings.scale);
    EXPECT_FALSE(settings.width);
    EXPECT_EQ(settings.scaleMode, KitScaleMode::kInteger);
    EXPECT_EQ(settings.musicVolume, 100);
    // keys holds bindings read from a file. With no file it is empty, even though the file written
    // below lists defaults such as fire = Z.
    EXPECT_TRUE(settings.keys.empty());
    // No change was handed over; the missing file alone is the reason to write. With a file in
    // place, a Save without changes leaves it untouched, as a later test checks.
    file.Save();
    EXPECT_EQ(warnings_.str(), "");
    const std::string text = Read();
    for (const char* expected : {"fullscreen = false", "scale_mode = integer", "music_volume = 100",
                                 "fire = Z", "pause = P, Pause", "fullscreen = F11"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
    // What it wrote reads back without a warning.
    SettingsFile again(path_, warnings_);
    // Both objects share warnings_, so the empty string afterwards speaks for the first save as
    // well as this load.
    again.Load();
    EXPECT_EQ(warnings_.str(), "");
}

TEST_F(SettingsFileTest, EverySettingIsRead) {
    Write(
        "[window]\nfullscreen = yes\nscale = 3\nscale_mode = FIT\nwidth = 1000\nheight = 900\n"
        "[sound]\nmusic_volume = 0\neffects_volume = 55\n"
        "[keys]\nfire = Space\nleft = a, Left\n");
    SettingsFile file(path_, warnings_);
    // FIT and yes show that a mode's letter case does not matter and that a switch takes more
    // words than true and false.
    const Settings s = file.Load();
    EXPECT_EQ(warnings_.str(), "");
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.scale, 3);
    EXPECT_EQ(s.scaleMode, KitScaleMode::kFit);
    EXPECT_EQ(s.width, 1000);
    EXPECT_EQ(s.height, 900);
    // 0 is a real volume, the lowest allowed, and must not be taken for a missing value.
    EXPECT_EQ(s.musicVolume, 0);
    EXPECT_EQ(s.effectsVolume, 55);
    // Only the two bound actions appear, in the order of the file's lines.
    ASSERT_EQ(s.keys.size(), 2u);
    EXPECT_EQ(s.keys[0].first, "fire");
    EXPECT_EQ(s.keys[0].second, std::vector<std::string>{"Space"});
    // The list is split at the comma, the blank after it is dropped, and the key's name keeps the
    // letter case it was written in.
    EXPECT_EQ(s.keys[1].second, (std::vector<std::string>{"a", "Left"}));
}

TEST_F(SettingsFileTest, EachBadLineWarnsOnceWithItsLineAndEveryGoodSettingIsStillRead) {
    Write(
        "; my settings\n"          // 1
        "[window]\n"               // 2
        "fullscreen = true\n"      // 3
        "scale = 12\n"             // 4  out of range
        "this is not a setting\n"  // 5  malformed
        "scale_mode = blurry\n"    // 6  not a mode
        "[sound]\n"                // 7
        "music_volume = 40\n"      // 8
        "effects_volume = loud\n"  // 9
        "[keys]\n"                 // 10
        "fire = Spacebar\n"        // 11 no such key
        "start = C\n"              // 12
        "jump = Space\n"           // 13 no such action
        "[extras]\n"               // 14
        "colour = blue\n");        // 15 unknown setting
    SettingsFile file(path_, warnings_);
    const Settings s = file.Load();
    EXPECT_TRUE(s.fullscreen);
    // A refused value counts as not given: scale = 12 is neither kept nor cut down to 8.
    EXPECT_FALSE(s.scale);
    EXPECT_EQ(s.scaleMode, KitScaleMode::kInteger);
    EXPECT_EQ(s.musicVolume, 40);
    EXPECT_EQ(s.effectsVolume, 100);
    // Of the three lines under [keys], fire names an unknown key and jump an unknown action, so
    // only start is left.
    ASSERT_EQ(s.keys.size(), 1u);
    EXPECT_EQ(s.keys[0].first, "start");

    const std::vector<std::string> lines = WarningLines();
    const std::vector<std::pair<int, std::string>> expected = {
        {5, "not a 'name = value' line"},
        {4, "from 1 to 8"},
        {6, "integer or fit"},
        {9, "from 0 to 100"},
        {11, "Spacebar"},
        {13, "jump"},
        {15, "colour"},
    };
    // The equal count together with a match for each of the seven different line numbers means
    // that no line warned twice and nothing else was reported.
    ASSERT_EQ(lines.size(), expected.size()) << warnings_.str();
    for (const auto& [line, what] : expected) {
        // The colons on both sides pin the number down: ":5:" is not found inside ":15:".
        const std::string where = path_ + ":" + std::to_string(line) + ":";
        bool found = false;
        for (const std::string& warning : lines) {
            found = found || (warning.find(where) != std::string::npos &&
                              warning.find(what) != std::string::npos);
        }
        EXPECT_TRUE(found) << where << " " << what << " in\n" << warnings_.str();
    }
}

TEST_F(SettingsFileTest, WritingAChangeKeepsCommentsUnknownSettingsAndBadLines) {
    const std::string original =
        "# written by hand\n"
        "[window]\n"
        "; fullscreen is nicer on the TV\n"
        "fullscreen = false\n"
        "scale = 12\n"
        "this is not a setting\n"
        "[extras]\n"
        "colour = blue\n";
    Write(original);
    SettingsFile file(path_, warnings_);
    // scale = 12 and the malformed line are refused here, yet both must still be in the file after
    // the save.
    file.Load();
    KitWindowSettings before;
    // Starting from a copy makes fullscreen the only difference, so it is the only setting
    // SetWindow may pass on.
    KitWindowSettings after = before;
    after.fullscreen = true;
    file.SetWindow(before, after);
    file.Save();
    const std::string text = Read();
    for (const char* kept :
         {"# written by hand", "; fullscreen is nicer on the TV", "scale = 12",
          "this is not a setting", "[extras]", "colour = blue", "fullscreen = true"}) {
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
    }
    EXPECT_EQ(text.find("fullscreen = false"), std::string::npos) << text;
    // An added "=" would mean the malformed line had been turned into a setting on its way through
    // the library.
    EXPECT_EQ(text.find("this is not a setting ="), std::string::npos) << text;
    // Only what changed is written: no size, no keys were added.
    EXPECT_EQ(text.find("width"), std::string::npos) << text;
    EXPECT_EQ(text.find("[keys]"), std::string::npos) << text;
    // Nothing left beside it.
    int files = 0;
    // The settings file is the one entry expected; a temporary file left from the save would make
    // it two.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsFileTest, AChangeSurvivesAReadBackAndNothingIsWrittenWhenNothingChanged) {
    Write("[window]\nfullscreen = false\n");
    {
        // The inner scope ends this object before the next one loads, so the sizes checked below
        // can only come from the disk.
        SettingsFile file(path_, warnings_);
        file.Load();
        KitWindowSettings before;
        KitWindowSettings after = before;
        after.width = 1000;
        after.height = 900;
        file.SetWindow(before, after);
        file.Save();
    }
    SettingsFile file(path_, warnings_);
    const Settings s = file.Load();
    EXPECT_EQ(s.width, 1000);
    EXPECT_EQ(s.height, 900);
    EXPECT_FALSE(s.fullscreen);
    const std::string text = Read();
    // The comment is added after file has loaded. If Save wrote its loaded text again, this line
    // would be lost.
    Write(text + "; added while playing\n");
    const std::string edited = Read();
    file.Save();  // nothing changed in this run
    EXPECT_EQ(Read(), edited);
}

#ifndef _WIN32
// Dotfile managers keep settings.ini as a link into their own folder: a save
// writes the new value through the link, and leaves no temporary file in
// either folder.
TEST_F(SettingsFileTest, ASettingsFileThatIsALinkStaysALinkAndItsTargetIsWritten) {
    for (const bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative link" : "absolute link");
        // Each pass has its own two folders, so the entry counts at the end do not mix.
        const fs::path kept = fs::path(dir_) / (relative ? "kept-relative" : "kept-absolute");
        const fs::path config = fs::path(dir_) / (relative ? "config-relative" : "config-absolute");
        fs::create_directories(kept);
        fs::create_directories(config);
        std::ofstream(kept / "trishot.ini") << "; mine\n[window]\nfullscreen = false\n";
        const fs::path link = config / "settings.ini";
        // A relative link is resolved from the folder it lies in, not from the working directory:
        // from config-relative, ../kept-relative/trishot.ini leads to the kept file.
        const fs::path target =
            relative ? fs::path("..") / kept.filename() / "trishot.ini" : kept / "trishot.ini";
        fs::create_symlink(target, link);
        {
            SettingsFile file(link.string(), warnings_);
            file.Load();
            KitWindowSettings before;
            KitWindowSettings after = before;
            after.width = 1000;
            after.height = 900;
            file.SetWindow(before, after);
            file.Save();
        }
        // Renaming a finished file over the link's own path would replace the link by a plain
        // file; these two checks would show it.
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), target);
        std::ifstream in(kept / "trishot.ini");
        std::stringstream text;
        text << in.rdbuf();
        // rfind with position 0 can match only at the start, so the player's comment must still be
        // the first line.
        EXPECT_EQ(text.str().rfind("; mine\n", 0), 0u) << text.str();
        // Loads through the link once more, so reading has to follow it as well as writing.
        const Settings s = SettingsFile(link.string(), warnings_).Load();
        EXPECT_EQ(s.width, 1000);
        EXPECT_EQ(s.height, 900);
        for (const fs::path& folder : {kept, config}) {
            int files = 0;
            for (const auto& entry : fs::directory_iterator(folder)) {
                ++files;
                EXPECT_TRUE(entry.path().filename() == "trishot.ini" ||
                            entry.path().filename() == "settings.ini")
                    << entry.path();
            }
            // One entry each: the real file in kept and the link in config.
            EXPECT_EQ(files, 1) << folder;
        }
    }
    // Covers the loads and saves of both passes, since they all share this stream.
    EXPECT_EQ(warnings_.str(), "");
}
#endif

// A save writes what changed since the last save: the player's edit made
// while the game runs stays.
TEST_F(SettingsFileTest, ASecondSaveWithNothingNewKeepsAnEditMadeSinceTheFirst) {
    Write("[window]\nfullscreen = false\n");
    SettingsFile file(path_, warnings_);
    file.Load();
    KitWindowSettings before;
    KitWindowSettings after = before;
    after.width = 1000;
    after.height = 900;
    file.SetWindow(before, after);
    file.Save();
    // The edit drops the width and height just saved. If the second Save still held them as
    // pending, it would put them back.
    const std::string edited = "[window]\nfullscreen = true\n";
    Write(edited);
    file.Save();
    EXPECT_EQ(Read(), edited);
}

TEST_F(SettingsFileTest, LinesTheLibraryWouldDropKeepTheFileAsItIs) {
    // The first line lacks its closing bracket and the last has a value without a name. One such
    // line is enough to hold back the whole write, including a valid change.
    const std::string original = "[window\nfullscreen = true\n= 3\n";
    Write(original);
    SettingsFile file(path_, warnings_);
    file.Load();
    KitWindowSettings before;
    KitWindowSettings after = before;
    after.fullscreen = true;
    file.SetWindow(before, after);
    file.Save();
    EXPECT_EQ(Read(), original);
    EXPECT_NE(warnings_.str().find("not written back"), std::string::npos) << warnings_.str();
}

// Found by fuzzing (tests/fuzz/corpus/settings_file_fuzz/bare_name_*): the INI
// library gives a line without '=' the value of the setting above it, so
// writing back turned "pause" under "fire = Z" into "pause = Z", a new binding.
TEST_F(SettingsFileTest, ABareNameIsWrittenBackBareAndBindsNothing) {
    // The same three lines ended by a line feed, by both characters, and by a lone carriage
    // return; the second also has blanks around the bare name.
    for (const std::string& original : {std::string("[keys]\nfire = Z\npause\n"),
                                        std::string("[keys]\r\nfire = Z\r\n pause \r\n"),
                                        std::string("[keys]\rfire = Z\rpause\r")}) {
        Write(original);
        std::ostringstream warnings;
        {
            SettingsFile file(path_, warnings);
            file.Load();
            KitWindowSettings before;
            KitWindowSettings after = before;
            after.fullscreen = true;
            file.SetWindow(before, after);
            file.Save();
        }
        const std::string text = Read();
        // One expected text serves all three inputs: the write back ends lines with a line feed
        // and drops the blanks around the name.
        EXPECT_NE(text.find("\npause\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("pause ="), std::string::npos) << text;
        SettingsFile again(path_, warnings);
        const Settings s = again.Load();
        // Reads the written file afresh: fire must be the only binding, so pause gained none from
        // the line above it.
        ASSERT_EQ(s.keys.size(), 1u) << text;
        EXPECT_EQ(s.keys[0].first, "fire");
        EXPECT_TRUE(s.fullscreen);
    }
}

// Found by fuzzing: where the line survey and the library split the text
// differently, settings were ignored without a word, or the write back changed
// what the file says. Lines end at a lone '\r' too, and a section's name at
// its first ']'.
TEST_F(SettingsFileTest, LinesEndAndSectionsCloseWhereTheLibrarySaysSo) {
    struct Case {
        const char* text;
        int scale;
    };
    const Case cases[] = {
        {"[window]\rscale = 3\r", 3},
        {"[window]\r\nscale = 4\r\n", 4},
        {"[window] ; the big screen\nscale = 5\n", 5},
    };
    for (const Case& c : cases) {
        Write(c.text);
        std::ostringstream warnings;
        SettingsFile file(path_, warnings);
        // Text after the ']' does not stop the loading of scale = 5. Saving is stricter: the next
        // test shows that such a file is not written back.
        EXPECT_EQ(file.Load().scale, c.scale) << c.text << "\n" << warnings.str();
    }
}

// Found by fuzzing: text the library cannot write back as it was is left alone,
// with a warning naming the line.
TEST_F(SettingsFileTest, TextTheLibraryCannotKeepIsNotWrittenBack) {
    struct Case {
        std::string text;
        int line;
        const char* why;
    };
    const Case cases[] = {
        // It reads nothing after a NUL byte; a write back would drop the rest.
        {std::string("[window]\nscale = 2\n\0junk\n[sound]\nmusic_volume = 5\n", 50), 3,
         "NUL byte"},
        // What follows the ']' is dropped by a write back.
        {"[window] ; the big screen\nscale = 2\n", 1, "after the section name"},
        // A second mark is read as a name, and written back where it is a mark.
        {"\xEF\xBB\xBF\xEF\xBB\xBF[window]\nscale = 2\n", 1, "byte-order mark"},
        {"[window]\nscale = 2\n  \xEF\xBB\xBFname\n", 3, "byte-order mark"},
    };
    for (const Case& c : cases) {
        Write(c.text);
        std::ostringstream warnings;
        SettingsFile file(path_, warnings);
        file.Load();
        KitWindowSettings before;
        KitWindowSettings after = before;
        // A real change is needed here; without one, Save would have no reason to write and the
        // unchanged file would prove nothing.
        after.fullscreen = true;
        file.SetWindow(before, after);
        file.Save();
        // std::string compares by length, so the bytes after the NUL are checked too.
        EXPECT_EQ(Read(), c.text);
        const std::string where = path_ + ":" + std::to_string(c.line) + ":";
        EXPECT_NE(warnings.str().find(where), std::string::npos) << warnings.str();
        EXPECT_NE(warnings.str().find(c.why), std::string::npos) << warnings.str();
        EXPECT_NE(warnings.str().find("not written back"), std::string::npos) << warnings.str();
    }
}

TEST_F(SettingsFileTest, AnUnwritableFolderWarnsOnceAndTheRunGoesOn) {
    // A folder that cannot be made (a file is in its way); as an ordinary user,
    // a read-only folder as well.
    std::ofstream(dir_ + "/blocker") << "x";
    // The path runs through a plain file, so neither the folder nor the settings file can be
    // created, whoever runs the test.
    std::vector<std::string> paths = {dir_ + "/blocker/trishot/settings.ini"};
#ifdef _WIN32
    const bool ordinaryUser = false;  // Windows ignores read-only folders' bits
#else
    // Root is not held back by permission bits, so the read-only case would not fail for it.
    const bool ordinaryUser = geteuid() != 0;
#endif
    if (ordinaryUser) {
        fs::create_directory(dir_ + "/readonly");
        // Read and execute without write: the folder can be entered and listed, but no file can be
        // created in it.
        fs::permissions(dir_ + "/readonly", fs::perms::owner_read | fs::perms::owner_exec);
        paths.push_back(dir_ + "/readonly/settings.ini");
    }
    for (const std::string& path : paths) {
        std::ostringstream warnings;
        SettingsFile file(path, warnings);
        file.Load();
        KitWindowSettings before;
        KitWindowSettings after = before;
        after.fullscreen = true;
        file.SetWindow(before, after);
        file.Save();
        // The pause menu tells the player once, with the reason.
        const std::string failure = file.TakeWriteFailure();
        EXPECT_NE(failure.find("cannot"), std::string::npos) << failure;
        EXPECT_NE(warnings.str().find(failure), std::string::npos) << warnings.str();
        after.fullscreen = false;
        file.SetWindow(before, after);
        file.Save();
        // The first call took the reason away, and the second Save does not bring it back.
        EXPECT_EQ(file.TakeWriteFailure(), "");
        std::stringstream lines(warnings.str());
        int count = 0;
        for (std::string line; std::getline(lines, line);) ++count;
        // Two saves, one warning line: the stream is not filled again each time a setting changes
        // during a run.
        EXPECT_EQ(count, 1) << warnings.str();
        EXPECT_NE(warnings.str().find(path), std::string::npos) << warnings.str();
    }
}

#ifdef _WIN32
// Besides the path itself, the folder must exist once the path has been asked for.
TEST(SettingsPath, IsInTheApplicationDataFolder) {
    const char* appData = std::getenv("APPDATA");
    ASSERT_NE(appData, nullptr);
    EXPECT_EQ(DefaultSettingsPath(), std::string(appData) + "\\Trishot\\settings.ini");
    EXPECT_TRUE(fs::is_directory(std::string(appData) + "\\Trishot"));
}
#else
TEST(SettingsPath, XdgConfigHomeThenHomeDotConfig) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied at once, because the pointers from getenv may no longer be valid after setenv. Later
    // they serve only to tell whether the variable was set.
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = savedHome ? savedHome : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    setenv("HOME", "/players/p", 1);
    EXPECT_EQ(DefaultSettingsPath(), "/cfg/trishot/settings.ini");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // relative paths are ignored
    EXPECT_EQ(DefaultSettingsPath(), "/players/p/.config/trishot/settings.ini");
    // Unset gives the same fallback as the relative value above.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(DefaultSettingsPath(), "/players/p/.config/trishot/settings.ini");
    // With neither variable there is nowhere to put the file, and the answer is an empty path
    // rather than a guess.
    unsetenv("HOME");
    EXPECT_EQ(DefaultSettingsPath(), "");
    // The environment belongs to the whole process, so later tests would see the changes. Both
    // variables are unset by now, so one that was missing at the start needs nothing done.
    if (savedXdg) setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    if (savedHome) setenv("HOME", home.c_str(), 1);
}
#endif

}  // namespace

namespace {

// [video] frame_delay: auto, off or whole milliseconds; anything else warns and
// keeps auto.
TEST_F(SettingsFileTest, FrameDelayIsAutoOffOrMilliseconds) {
    struct Case {
        const char* value;
        int expected;
        bool warns;
    };
    // 15 and 16 mark the upper limit from both sides. 8ms shows that the whole value must be a
    // number, not just its beginning, and OFF that letter case does not matter.
    const Case cases[] = {
        {"auto", kFrameDelayAuto, false},
        {"OFF", kFrameDelayOff, false},
        {"0", 0, false},
        {"8", 8, false},
        {"15", 15, false},
        {"16", kFrameDelayAuto, true},
        {"-1", kFrameDelayAuto, true},
        {"fast", kFrameDelayAuto, true},
        {"8ms", kFrameDelayAuto, true},
    };
    for (const Case& c : cases) {
        // Clears the shared stream, so that a warning from one case is not counted against the
        // next.
        warnings_.str("");
        Write(std::string("[video]\nframe_delay = ") + c.value + "\n");
        SettingsFile file(path_, warnings_);
        EXPECT_EQ(file.Load().frameDelayMs, c.expected) << c.value;
        EXPECT_EQ(!warnings_.str().empty(), c.warns) << c.value << ": " << warnings_.str();
    }
}

// [touch]: controls auto, on or off, a size by name, an opacity in percent; a bad value warns
// and keeps the default; the menu's change is written in the section and read back.
TEST_F(SettingsFileTest, TouchSettingsAreReadCheckedAndWrittenBack) {
    struct Case {
        const char* line;
        TouchSettings expected;
        bool warns;
    };
    const TouchSettings defaults;
    // Each case sets one key, so the other two fields must show their defaults: auto, medium and
    // 50. Opacity is tried at both ends, with 10 and 100 accepted and 5 and 101 refused.
    const Case cases[] = {
        {"controls = on", {TouchMode::kOn, TouchSize::kMedium, 50}, false},
        {"controls = OFF", {TouchMode::kOff, TouchSize::kMedium, 50}, false},
        {"controls = sometimes", defaults, true},
        {"size = large", {TouchMode::kAuto, TouchSize::kLarge, 50}, false},
        {"size = huge", defaults, true},
        {"opacity = 10", {TouchMode::kAuto, TouchSize::kMedium, 10}, false},
        {"opacity = 100", {TouchMode::kAuto, TouchSize::kMedium, 100}, false},
        {"opacity = 5", defaults, true},
        {"opacity = 101", defaults, true},
    };
    for (const Case& c : cases) {
        warnings_.str("");
        Write(std::string("[touch]\n") + c.line + "\n");
        SettingsFile file(path_, warnings_);
        const Settings s = file.Load();
        // Gathers the three separate fields into one value, so a single comparison also catches a
        // key that changed the wrong field.
        EXPECT_EQ((TouchSettings{s.touchControls, s.touchSize, s.touchOpacity}), c.expected)
            << c.line;
        EXPECT_EQ(!warnings_.str().empty(), c.warns) << c.line << ": " << warnings_.str();
    }

    // Starts from a file without a [touch] section, so the save has to add it.
    Write("[sound]\nmusic_volume = 80\n");
    {
        SettingsFile file(path_, warnings_);
        file.Load();
        MenuValues before;
        MenuValues after;
        after.touch = {TouchMode::kOn, TouchSize::kSmall, 30};
        // This call writes the file itself: no Save follows, yet the section is on disk right
        // after.
        SaveMenuChange(file, before, after);
    }
    EXPECT_NE(Read().find("[touch]"), std::string::npos) << Read();
    SettingsFile file(path_, warnings_);
    const Settings s = file.Load();
    EXPECT_EQ(s.touchControls, TouchMode::kOn);
    EXPECT_EQ(s.touchSize, TouchSize::kSmall);
    EXPECT_EQ(s.touchOpacity, 30);
    // The music volume is equal in before and after, so it is not a change and the file's 80
    // stays.
    EXPECT_EQ(s.musicVolume, 80);
}

}  // namespace
