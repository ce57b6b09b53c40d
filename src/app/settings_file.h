// The player's settings file (an INI file): read at start-up, written back
// when the window's mode or size changes and at exit. Writing keeps every
// line the player wrote (comments and settings this version does not know
// included) and replaces the file in one rename, so it is never half written.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kit/sdl_kit.h"

inline constexpr int kMaxSettingsScale = 8;

struct Settings {
    bool fullscreen = false;
    std::optional<int> scale;          // 1..8
    std::optional<int> width, height;  // the windowed size, both or neither
    KitScaleMode scaleMode = KitScaleMode::kInteger;
    int musicVolume = 100;  // 0..100
    int effectsVolume = 100;
    int frameDelayMs = kFrameDelayAuto;  // [video] frame_delay (frame_delay_value.h)
    // [touch]: when the touch controls show, their size and opacity (percent).
    TouchMode touchControls = TouchMode::kAuto;
    TouchSize touchSize = TouchSize::kMedium;
    int touchOpacity = TouchSettings{}.opacity;
    // Only the actions the file binds, each to valid key names.
    std::vector<std::pair<std::string, std::vector<std::string>>> keys;
    // The same for the controller's buttons ([buttons]).
    std::vector<std::pair<std::string, std::vector<std::string>>> buttons;
};

// The text a missing settings file is created with: every setting of the
// table at its value in `values`, commented.
std::string FreshSettingsText(const Settings& values = {});

// $XDG_CONFIG_HOME/trishot/settings.ini, or ~/.config/trishot/settings.ini;
// "" when neither variable gives a folder.
std::string DefaultSettingsPath();

class SettingsFile {
  public:
    // Warnings (one line each, naming the file) go to `warnings`.
    SettingsFile(std::string path, std::ostream& warnings);

    const std::string& Path() const { return path_; }
    // Reads the file. A missing file gives the defaults quietly; each bad line
    // gives one warning and leaves its setting at the default.
    Settings Load();

    // Records a new window state; only what differs from the last one is
    // written, so options given for one run stay out of the file.
    void SetWindow(const KitWindowSettings& before, const KitWindowSettings& after);
    // Records every setting whose value differs between the two (the pause
    // menu's changes); the rest stays as the file has it.
    void SetChanged(const Settings& before, const Settings& after);
    // Writes what has changed (a missing file is created with every setting
    // at its value, commented). One warning at most per run when it cannot.
    void Save();
    // Why the file could not be written, the first time it could not; "" after
    // that and before: the pause menu tells the player once.
    std::string TakeWriteFailure() { return std::exchange(writeFailure_, ""); }

  private:
    void Warn(int line, const std::string& what);
    void WarnOnce(const std::string& what);
    bool WriteAtomically(const std::string& text);
    void MarkDirty(const std::string& id, const std::string& value);

    std::string path_;
    std::ostream& warnings_;
    Settings loaded_;
    bool existed_ = false;
    bool mayWrite_ = true;  // false once writing would lose what the player wrote
    bool warnedWrite_ = false;
    std::string writeFailure_;
    bool created_ = false;
    std::vector<std::pair<std::string, std::string>> dirty_;  // "section/key" -> value
};
