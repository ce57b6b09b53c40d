// Every setting the file knows, one row each, in the order a fresh file lists
// them: reading a file, the fresh file and writing a change back all come
// from these rows.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/settings_file.h"

// The late-input wait's milliseconds, written "auto", "off" or a number.
struct FrameDelayField {
    int Settings::*ms;
};

// An action's controller buttons, kept in Settings::buttons.
struct ButtonsField {};

// Where a row's value lives in Settings; std::monostate: a key binding, kept
// in Settings::keys.
using SettingField =
    std::variant<std::monostate, bool Settings::*, int Settings::*, std::optional<int> Settings::*,
                 KitScaleMode Settings::*, FrameDelayField, ButtonsField, TouchMode Settings::*,
                 TouchSize Settings::*>;

struct SettingRow {
    std::string section;  // lower case, as the names are matched
    std::string key;
    SettingField field;
    int low = 0;  // a whole number's range
    int high = 0;
    // The default as the file writes it: what Settings{} holds, or what the
    // game uses when the setting has no value ("" for the window's size).
    std::string defaultText;
    bool inFreshFile = true;
    // Written above the line when the line is first written: in the fresh file,
    // or, for a row left out of it, when the game first adds it.
    const char* comment = nullptr;
};

struct SettingsSection {
    const char* name;
    const char* comment;  // above the section in a fresh file
    bool bindsActions;    // its names are the kit's actions
};

const std::vector<SettingsSection>& SettingsSections();
// The fixed rows, then one per action of the kit's.
const std::vector<SettingRow>& SettingRows();
// Names in lower case; nullptr when there is no such section or row.
const SettingsSection* FindSettingsSection(const std::string& section);
const SettingRow* FindSettingRow(const std::string& section, const std::string& key);

// Reads a value (trimmed) into `settings` as `row` says. A bad value leaves
// `settings` as it was and gives the reason ("not true or false").
std::optional<std::string> ReadSetting(const SettingRow& row, const std::string& value,
                                       Settings& settings);
// The row's value in `settings` as the file writes it.
std::string WriteSetting(const SettingRow& row, const Settings& settings);
