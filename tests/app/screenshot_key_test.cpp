// F12's screenshots: where they go, their names, the title's note, and the one
// warning for a folder that cannot take them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/screenshot_key.h"

namespace {

// Collects the notes meant for the window's title, so a test can count them and read their text
// without a window.
class NotedViewer : public NoViewer {
  public:
    std::vector<std::string> notes;
    void NoteInTitle(const std::string& note) override { notes.push_back(note); }
};

// Returns a path with nothing there: leftovers of an earlier run are deleted and the folder is not
// created, which lets a test see whether the code under test makes it.
std::string TempFolder(const char* name) {
    const auto path =
        std::filesystem::temp_directory_path() / (std::string("trishot-shots-") + name);
    std::filesystem::remove_all(path);
    return path.string();
}

TEST(ScreenshotKey, SavesIntoTheFolderNamedByDateAndIterationAndSaysSoInTheTitle) {
    const std::string folder = TempFolder("saved") + "/screenshots";
    std::vector<std::string> saved;
    NotedViewer viewer;
    std::ostringstream warnings;
    // The writer given here stands for the real one; it notes the path and reports success, so no
    // picture is written.
    ScreenshotKey key(
        folder,
        [&](const std::string& path, std::string&) {
            saved.push_back(path);
            return true;
        },
        viewer, warnings);
    // A fixed time makes the expected name certain; the same 1800000000 goes into ScreenshotName
    // below.
    key.now = [] { return std::time_t{1800000000}; };
    key.Take(305);
    ASSERT_EQ(saved.size(), 1u);
    const std::string name = ScreenshotName(1800000000, 305);
    EXPECT_EQ(std::filesystem::path(saved[0]), std::filesystem::path(folder) / name);
    EXPECT_TRUE(std::filesystem::is_directory(folder));  // made when missing
    EXPECT_EQ(name.rfind("trishot_", 0), 0u);
    EXPECT_NE(name.find("_iteration-305.png"), std::string::npos);
    ASSERT_EQ(viewer.notes.size(), 1u);
    EXPECT_NE(viewer.notes[0].find(name), std::string::npos);
    EXPECT_TRUE(warnings.str().empty());
    std::filesystem::remove_all(std::filesystem::path(folder).parent_path());
}

// The name's every field in its place, for known times in a known zone: a
// field swapped for another (the month where the minutes go) shows here.
TEST(ScreenshotKey, TheNameSpellsTheLocalDateAndTimeFieldByField) {
    const char* saved = std::getenv("TZ");
    const std::string savedZone = saved != nullptr ? saved : "";
#ifdef _WIN32
    _putenv_s("TZ", "UTC0");
    _tzset();
#else
    setenv("TZ", "UTC0", 1);
    tzset();
#endif
    const struct {
        std::time_t when;
        std::uint64_t iteration;
        const char* name;
    } cases[] = {
        {1797510896, 2520, "trishot_2026-12-17_12-34-56_iteration-2520.png"},
        {1804136767, 0, "trishot_2027-03-04_05-06-07_iteration-0.png"},
        {1798761599, 18446744073709551615u,
         "trishot_2026-12-31_23-59-59_iteration-18446744073709551615.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(ScreenshotName(c.when, c.iteration), c.name);
#ifdef _WIN32
    _putenv_s("TZ", savedZone.c_str());
    _tzset();
#else
    if (saved != nullptr) {
        setenv("TZ", savedZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
#endif
}

TEST(ScreenshotKey, AFolderThatCannotTakeThemIsSaidOnceAndNothingIsNoted) {
    const std::string base = TempFolder("blocked");
    std::filesystem::create_directories(base);
    // A file where the folder should be: it cannot be created.
    { std::ofstream(base + "/screenshots") << "x"; }
    // Cannot be made; no folder at all (no home); made, but the writer fails.
    for (const std::string& folder : {base + "/screenshots", std::string(), base}) {
        // Viewer, stream and key are new for each folder, because the warning is given once per
        // ScreenshotKey.
        NotedViewer viewer;
        std::ostringstream warnings;
        ScreenshotKey key(
            folder,
            [&](const std::string&, std::string& error) {
                error = "No space left on device";
                return false;
            },
            viewer, warnings);
        // Two tries that both fail show that the second stays quiet.
        key.Take(1);
        key.Take(2);
        const std::string said = warnings.str();
        EXPECT_NE(said.find("cannot save screenshots"), std::string::npos) << folder;
        // The first and the last place of the text are the same only if it occurs once.
        EXPECT_EQ(said.find("cannot save screenshots"), said.rfind("cannot save screenshots"))
            << "said more than once: " << said;
        EXPECT_TRUE(viewer.notes.empty());
    }
    std::filesystem::remove_all(base);
}

}  // namespace
