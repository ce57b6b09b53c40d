// The table of settings: the fresh file it gives, byte for byte; docs/settings.md's
// sample, which must be that file; and writing back through a link.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "app/settings_file.h"
#include "app/settings_table.h"

namespace {

namespace fs = std::filesystem;

std::string WithoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SettingsTable : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("trishot-settings-table-" + std::to_string(std::random_device()()));
        ASSERT_TRUE(fs::create_directory(dir_));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// Any change here is a change every new player sees: make it on purpose.
constexpr char kFreshFile[] =
    "; Trishot's settings; the command line wins for one run\n"
    "[window]\n"
    "\n"
    "; true: desktop fullscreen (F11 or Alt+Enter toggles)\n"
    "fullscreen = false\n"
    "\n"
    "; the window is this many times 640x480 when no size is given (1 to 8)\n"
    "scale = 1\n"
    "\n"
    "; integer: whole multiples with sharp pixels and black bars; fit: fill, smoothed\n"
    "scale_mode = integer\n"
    "\n"
    "\n"
    "[sound]\n"
    "\n"
    "; 0 to 100\n"
    "music_volume = 100\n"
    "effects_volume = 100\n"
    "\n"
    "\n"
    "[video]\n"
    "\n"
    "; how late input is read before each picture: auto, off, or ms after the last\n"
    "frame_delay = auto\n"
    "\n"
    "\n"
    "; SDL key names, several separated by commas; Escape always quits\n"
    "[keys]\n"
    "up = Up, Keypad 8\n"
    "down = Down, Keypad 2\n"
    "left = Left, Keypad 4\n"
    "right = Right, Keypad 6\n"
    "fire = Z\n"
    "ice_and_thunder = X\n"
    "start = C\n"
    "pause = P, Pause\n"
    "fullscreen = F11\n"
    "mark = F5\n"
    "back_to_mark = F9\n";

TEST_F(SettingsTable, AMissingFileIsCreatedWithTheseBytes) {
    std::ostringstream warnings;
    SettingsFile file((dir_ / "settings.ini").string(), warnings);
    EXPECT_EQ(file.Load().keys.size(), 0u);
    file.Save();
    EXPECT_EQ(WithoutCarriageReturns(ReadFile(dir_ / "settings.ini")), kFreshFile);
    EXPECT_EQ(WithoutCarriageReturns(FreshSettingsText()), kFreshFile);
    EXPECT_EQ(warnings.str(), "");
}

// Each row's default is what Settings{} holds, and a fresh file reads back as it.
TEST_F(SettingsTable, EveryDefaultIsTheGamesOwn) {
    const Settings defaults;
    for (const SettingRow& row : SettingRows()) {
        EXPECT_EQ(WriteSetting(row, defaults), row.defaultText) << row.section << "/" << row.key;
        if (row.defaultText.empty()) continue;
        Settings read;
        EXPECT_EQ(ReadSetting(row, row.defaultText, read), std::nullopt) << row.key;
        EXPECT_EQ(WriteSetting(row, read), row.defaultText) << row.key;
    }
}

// docs/settings.md shows the file a first run writes; both come from the table.
TEST(SettingsDoc, TheSampleIsTheFreshFile) {
    const std::string marker = "<!-- the settings file as the game first writes it -->";
    const std::string expected = WithoutCarriageReturns(FreshSettingsText());
    const std::string paste = marker + "\n```ini\n" + expected + "```\n";
    std::ifstream readme(fs::path(TRISHOT_SOURCE_DIR) / "docs" / "settings.md");
    ASSERT_TRUE(readme) << "no docs/settings.md in " << TRISHOT_SOURCE_DIR;
    std::string line;
    bool marked = false;
    while (!marked && std::getline(readme, line)) marked = line == marker;
    ASSERT_TRUE(marked) << "docs/settings.md has no line\n"
                        << marker << "\nfollowed by the sample; it should read:\n"
                        << paste;
    while (std::getline(readme, line) && !line.starts_with("```")) {
    }
    std::string sample;
    while (std::getline(readme, line) && !line.starts_with("```")) sample += line + "\n";
    EXPECT_EQ(sample, expected) << "docs/settings.md's sample should read:\n" << paste;
}

#ifndef _WIN32
// A settings file kept elsewhere through a link stays there: the link stays a
// link, the file it names gets the change, and no temporary file is left in
// either folder.
TEST_F(SettingsTable, AFileBehindALinkIsWrittenWhereItIs) {
    fs::create_directories(dir_ / "dotfiles");
    fs::create_directories(dir_ / "config");
    std::ofstream(dir_ / "dotfiles" / "trishot.ini") << "[window]\nfullscreen = false\n";
    fs::create_symlink("../dotfiles/trishot.ini", dir_ / "config" / "settings.ini");
    std::ostringstream warnings;
    SettingsFile file((dir_ / "config" / "settings.ini").string(), warnings);
    file.Load();
    KitWindowSettings before;
    KitWindowSettings after = before;
    after.fullscreen = true;
    file.SetWindow(before, after);
    file.Save();
    EXPECT_EQ(warnings.str(), "");
    EXPECT_TRUE(fs::is_symlink(dir_ / "config" / "settings.ini"));
    EXPECT_EQ(ReadFile(dir_ / "dotfiles" / "trishot.ini"), "[window]\nfullscreen = true\n");
    for (const char* folder : {"dotfiles", "config"}) {
        int files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_ / folder)) ++files;
        EXPECT_EQ(files, 1) << folder;
    }
}
#endif

}  // namespace
