// Each change the pause menu makes reaches the settings and the file at once,
// keeping the player's comments and unknown lines; a file that cannot be
// written gives one warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_settings.h"
#include "kit/menu/pause_menu.h"
#include "kit/sdl_kit.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder with the path of a settings file that does not exist yet, and one
// stream that collects the warnings of all SettingsFile objects in the test. Drive plays menu
// input against that file; Read returns the file's text, or an empty string when there is no file.
class MenuSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        // create_directory returns false when the name is taken, so another random name is tried;
        // dir_ is set only for a folder made here, which TearDown may then delete.
        for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("trishot-menu-" + std::to_string(random()));
            if (fs::create_directory(candidate)) dir_ = candidate.string();
        }
        ASSERT_FALSE(dir_.empty());
        path_ = dir_ + "/settings.ini";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Read() const {
        std::ifstream in(path_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The menu over the file's settings, each change saved as the entry does.
    void Drive(SettingsFile& file, const std::vector<MenuInput>& inputs,
               const std::string& key = "", const std::string& button = "") {
        // The menu's rows for keys and buttons come from the kit's own action list, so the input
        // sequences in the tests depend on the order and number of those actions.
        std::vector<MenuAction> actions;
        for (const KitKeyAction& action : KitKeyActions())
            actions.push_back({action.name, action.defaultKeys, action.defaultButtons});
        PauseMenu menu(actions);
        MenuValues values;
        // Only the keys and buttons are taken from the file. The volumes and the other values
        // start at the defaults of MenuValues, whatever the file says.
        const Settings loaded = file.Load();
        values.keys = loaded.keys;
        values.buttons = loaded.buttons;
        menu.Open(values);
        // Holds the values as last saved in `values`, so each save gets the difference made by one
        // press. Without the update after the save, a later press would hand over the earlier
        // changes again.
        auto apply = [&](const MenuResult& result) {
            if (result.kind != MenuResult::Kind::kChanged) return;
            SaveMenuChange(file, values, menu.Values());
            values = menu.Values();
        };
        for (MenuInput input : inputs) apply(menu.Press(input));
        // The key or button name comes after all the inputs, when the last kChoose has left the
        // menu waiting for a binding.
        if (!key.empty()) apply(menu.Key(key));
        if (!button.empty()) apply(menu.Button(button));
    }

    std::string dir_;
    std::string path_;
    std::ostringstream warnings_;
};

TEST_F(MenuSettingsTest, EachChangeReachesTheSettingsAndTheFile) {
    using I = MenuInput;
    struct Case {
        const char* name;
        std::vector<MenuInput> inputs;
        std::string key;                             // pressed at the end, for a bind wait
        std::string line;                            // in the file afterwards
        std::string unwanted;                        // not in the file afterwards
        std::function<bool(const Settings&)> holds;  // read back
    };
    // Both volumes start at 100 and a step is 10: three steps left make 100 - 30 = 70 for music,
    // and one step makes 90 for effects. The number of kDown presses picks the row, so a new row
    // in the menu shifts these sequences.
    const Case cases[] = {
        {"music",
         {I::kDown, I::kLeft, I::kLeft, I::kLeft},
         "",
         "music_volume = 70",
         "",
         [](const Settings& s) { return s.musicVolume == 70; }},
        {"effects",
         {I::kDown, I::kDown, I::kLeft},
         "",
         "effects_volume = 90",
         "",
         [](const Settings& s) { return s.effectsVolume == 90; }},
        {"fullscreen",
         {I::kDown, I::kDown, I::kDown, I::kChoose},
         "",
         "fullscreen = true",
         "",
         [](const Settings& s) { return s.fullscreen; }},
        {"scale",
         {I::kDown, I::kDown, I::kDown, I::kDown, I::kRight},
         "",
         "scale_mode = fit",
         "",
         [](const Settings& s) { return s.scaleMode == KitScaleMode::kFit; }},
        {"frame delay",
         {I::kDown, I::kDown, I::kDown, I::kDown, I::kDown, I::kRight},
         "",
         "frame_delay = off",
         "",
         [](const Settings& s) { return s.frameDelayMs == kFrameDelayOff; }},
        {"a key moved from another action",
         {I::kUp, I::kUp, I::kChoose, I::kDown, I::kDown, I::kDown, I::kDown, I::kChoose},
         "X",
         "fire = X",
         "ice_and_thunder = X",  // left with none: "none"
         [](const Settings& s) {
             // The action that lost its key must still be listed, with an empty list of keys. Were
             // it missing from the file, its default would apply again and X would serve two
             // actions.
             const std::pair<std::string, std::vector<std::string>> fire{"fire", {"X"}};
             const std::pair<std::string, std::vector<std::string>> none{"ice_and_thunder", {}};
             return std::count(s.keys.begin(), s.keys.end(), fire) == 1 &&
                    std::count(s.keys.begin(), s.keys.end(), none) == 1;
         }},
    };
    for (const Case& c : cases) {
        // The cases share one path, so the file of the case before is removed and each starts from
        // the defaults.
        fs::remove(path_);
        SettingsFile file(path_, warnings_);
        Drive(file, c.inputs, c.key);
        const std::string text = Read();
        EXPECT_NE(text.find(c.line), std::string::npos) << c.name << ":\n" << text;
        // An empty string is found in any text, so a case with nothing unwanted must skip this
        // check.
        if (!c.unwanted.empty()) {
            EXPECT_EQ(text.find(c.unwanted), std::string::npos) << c.name << ":\n" << text;
        }
        // Read back, the settings hold it.
        const Settings read = SettingsFile(path_, warnings_).Load();
        // A new SettingsFile reads from the disk, so the value is shown to have been written and
        // not just kept in memory.
        EXPECT_TRUE(c.holds(read)) << c.name;
        EXPECT_EQ(warnings_.str(), "") << c.name;
    }
}

TEST_F(MenuSettingsTest, AControllerButtonIsWrittenUnderButtonsAndReadBack) {
    // The file starts with a key for the same action, to show that binding a button leaves the key
    // line as it is.
    std::ofstream(path_) << "; mine\n[keys]\nfire = Space\n";
    SettingsFile file(path_, warnings_);
    // The same path as for moving a key, but with kRight before the last kChoose: that step makes
    // the menu wait for a button, and the "y" lands under [buttons].
    Drive(file,
          {MenuInput::kUp, MenuInput::kUp, MenuInput::kChoose, MenuInput::kDown, MenuInput::kDown,
           MenuInput::kDown, MenuInput::kDown, MenuInput::kRight, MenuInput::kChoose},
          "", "y");
    const std::string text = Read();
    EXPECT_NE(text.find("[buttons]"), std::string::npos) << text;
    EXPECT_NE(text.find("fire = y"), std::string::npos) << text;
    EXPECT_NE(text.find("fire = Space"), std::string::npos) << text;
    const Settings read = SettingsFile(path_, warnings_).Load();
    EXPECT_EQ(warnings_.str(), "");
    const std::pair<std::string, std::vector<std::string>> fire{"fire", {"y"}};
    EXPECT_EQ(std::count(read.buttons.begin(), read.buttons.end(), fire), 1);
}

TEST_F(MenuSettingsTest, RestoreDefaultsWritesEveryMovedKeyBack) {
    std::ofstream(path_) << "[keys]\nfire = Space\nstart = Z\n";
    SettingsFile file(path_, warnings_);
    // The first three inputs open the bindings and the next two go up from there to the entry that
    // restores the defaults.
    Drive(file, {MenuInput::kUp, MenuInput::kUp, MenuInput::kChoose, MenuInput::kUp, MenuInput::kUp,
                 MenuInput::kChoose});
    const Settings read = SettingsFile(path_, warnings_).Load();
    // Z has to go from start back to fire while start gets C again, so two lines of the file
    // change together.
    for (const auto& [action, keys] : read.keys) {
        if (action == "fire") {
            EXPECT_EQ(keys, std::vector<std::string>{"Z"});
        } else if (action == "start") {
            EXPECT_EQ(keys, std::vector<std::string>{"C"});
        }
    }
    EXPECT_NE(Read().find("fire = Z"), std::string::npos) << Read();
}

TEST_F(MenuSettingsTest, OnlyWhatTheMenuChangedIsWrittenAndThePlayersLinesStay) {
    std::ofstream(path_) << "; my own note\n[sound]\nmusic_volume = 50\n"
                            "[video]\nframe_delay = 4\n[extra]\nmine = 1\n";
    SettingsFile file(path_, warnings_);
    // The effects volume is already at 100, so this run must leave the file without an effects
    // line of its own making.
    Drive(file, {MenuInput::kDown, MenuInput::kDown, MenuInput::kRight});  // effects: none to go up
    // One step down from 100 gives the 90 looked for below. The menu held its default music volume
    // all along, not the file's 50; that line stays because the music value did not change between
    // two saves.
    Drive(file, {MenuInput::kDown, MenuInput::kDown, MenuInput::kLeft});
    const std::string text = Read();
    for (const char* kept : {"; my own note", "music_volume = 50", "frame_delay = 4", "mine = 1",
                             "effects_volume = 90"}) {
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
    }
}

TEST_F(MenuSettingsTest, AFileThatCannotBeWrittenWarnsOnceAndTheMenuGoesOn) {
    // A folder in the file's place stops the write without relying on permission bits, which do
    // not hold back root.
    fs::create_directory(path_);  // a folder where the file should be
    SettingsFile file(path_, warnings_);
    // Three steps are three changes and three tries to save, yet one line of warning may come out.
    Drive(file, {MenuInput::kDown, MenuInput::kLeft, MenuInput::kLeft, MenuInput::kLeft});
    std::istringstream lines(warnings_.str());
    int count = 0;
    for (std::string line; std::getline(lines, line);) ++count;
    EXPECT_EQ(count, 1) << warnings_.str();
    EXPECT_NE(warnings_.str().find("the game plays on"), std::string::npos) << warnings_.str();
}

}  // namespace
