/*
 * Ties each section and key of the settings file to a field of Settings, with its range, default
 * text and comment, and converts values both ways. The type held in a row's `field` picks the
 * conversion: ReadSetting and WriteSetting each visit it with one lambda per type, so a new kind
 * of field needs a lambda in both. The rows are built once and not changed afterwards, so the
 * pointers the find functions return stay valid while the program runs.
 */
#include "app/settings_table.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "app/frame_delay_value.h"
#include "app/settings_text.h"

namespace {

// Both limits are themselves allowed: a width of 159 is refused, 160 is taken.
constexpr int kMinWindowSide = 160;
constexpr int kMaxWindowSide = 16384;

// A fresh file lists its sections in this order. The last value marks sections whose keys are
// action names, which changes how Load words its warning about an unknown key. No row of "buttons"
// or "touch" goes into a fresh file, so those two sections do not appear there.
const std::vector<SettingsSection> kSections = {
    {"window", "; Trishot's settings; the command line wins for one run", false},
    {"sound", nullptr, false},
    {"video", nullptr, false},
    {"keys", "; SDL key names, several separated by commas; Escape always quits", true},
    {"buttons", nullptr, true},
    {"touch", nullptr, false},
};

// ReadSetting searches this table by name and WriteSetting by mode, so a mode added here is both
// read and written.
const struct {
    const char* name;
    KitScaleMode mode;
} kScaleModes[] = {{"integer", KitScaleMode::kInteger}, {"fit", KitScaleMode::kFit}};

// An action left with no keys (the pause menu moved its only key away).
constexpr char kNoKeys[] = "none";

// Two names "a" and "b" become "a, b". An empty list becomes "none", which SplitKeys turns back
// into an empty list.
std::string JoinKeys(const std::vector<std::string>& names) {
    if (names.empty()) return kNoKeys;
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Spaces around the commas are dropped. "a,,b" gives an empty name in the middle, left for the
// caller's name check, while a comma at the very end adds nothing. An empty text gives an empty
// list just as "none" does, so callers must tell the two apart themselves.
std::vector<std::string> SplitKeys(const std::string& text) {
    std::vector<std::string> names;
    if (Lower(text) == kNoKeys) return names;
    std::stringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) names.push_back(Trim(name));
    return names;
}

// Each row gives section, key, field, lowest and highest value, default text, whether a fresh file
// lists it, and the comment. The limits count only for the whole-number fields; other kinds leave
// them at 0. An empty default text, as for width, means there is no value to show until one is
// set.
std::vector<SettingRow> MakeRows() {
    std::vector<SettingRow> rows = {
        {"window", "fullscreen", &Settings::fullscreen, 0, 0, "false", true,
         "; true: desktop fullscreen (F11 or Alt+Enter toggles)"},
        {"window", "scale", &Settings::scale, 1, kMaxSettingsScale, "1", true,
         "; the window is this many times 640x480 when no size is given (1 to 8)"},
        {"window", "scale_mode", &Settings::scaleMode, 0, 0, "integer", true,
         "; integer: whole multiples with sharp pixels and black bars; fit: fill, smoothed"},
        {"window", "width", &Settings::width, kMinWindowSide, kMaxWindowSide, "", false,
         "; the window's size, as last left (it wins over scale)"},
        {"window", "height", &Settings::height, kMinWindowSide, kMaxWindowSide, "", false},
        {"sound", "music_volume", &Settings::musicVolume, 0, 100, "100", true, "; 0 to 100"},
        {"sound", "effects_volume", &Settings::effectsVolume, 0, 100, "100", true},
        {"video", "frame_delay", FrameDelayField{&Settings::frameDelayMs}, 0, 0, "auto", true,
         "; how late input is read before each picture: auto, off, or ms after the last"},
    };
    // Left out of a fresh file too: most players never touch a screen; the menu adds them.
    rows.push_back({"touch", "controls", &Settings::touchControls, 0, 0, "auto", false,
                    "; touch controls: auto (after the first touch, until a key or a controller), "
                    "on, off"});
    rows.push_back(
        {"touch", "size", &Settings::touchSize, 0, 0, "medium", false, "; small, medium or large"});
    rows.push_back({"touch", "opacity", &Settings::touchOpacity, kTouchOpacityMin, kTouchOpacityMax,
                    std::to_string(TouchSettings{}.opacity), false, "; percent, 10 to 100"});
    for (const KitKeyAction& action : KitKeyActions()) {
        // Key bindings have no Settings member of their own per action, so std::monostate marks
        // the row as one and its key names the action.
        rows.push_back({"keys", action.name, std::monostate{}, 0, 0, JoinKeys(action.defaultKeys)});
    }
    // Left out of a fresh file (its sample stays short); the pause menu adds a line when it binds.
    for (const KitKeyAction& action : KitKeyActions()) {
        // The same action names appear under "keys" too; the section tells the rows apart, and
        // ButtonsField leads to the controller list.
        rows.push_back({"buttons", action.name, ButtonsField{}, 0, 0,
                        JoinKeys(action.defaultButtons), false,
                        "; controller buttons, SDL names (a, b, x, y, start, dpup...), by commas"});
    }
    return rows;
}

// The whole text has to be a number within the limits. "80%" fails because characters are left
// over, "+80" because from_chars takes no plus sign, and a number too big for an int comes back as
// an error rather than wrapping. Empty text fails as well.
std::optional<int> ParseInt(const std::string& text, int low, int high) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(const std::string& text) {
    const std::string value = Lower(text);
    if (value == "true" || value == "yes" || value == "on" || value == "1") return true;
    if (value == "false" || value == "no" || value == "off" || value == "0") return false;
    return std::nullopt;
}

// Overloads for std::visit, one per kind of field.
template <class... Kinds>
struct Each : Kinds... {
    using Kinds::operator()...;
};
// Spelled out: clang 14 (and Emscripten's) does not deduce an aggregate's arguments.
template <class... Kinds>
Each(Kinds...) -> Each<Kinds...>;

}  // namespace

const std::vector<SettingsSection>& SettingsSections() {
    return kSections;
}

// Built at the first call rather than during static initialisation, so the kit's list of actions
// is not asked for before main unless something calls this then.
const std::vector<SettingRow>& SettingRows() {
    static const std::vector<SettingRow> rows = MakeRows();
    return rows;
}

const SettingsSection* FindSettingsSection(const std::string& section) {
    auto at = std::find_if(kSections.begin(), kSections.end(),
                           [&](const SettingsSection& s) { return s.name == section; });
    return at == kSections.end() ? nullptr : &*at;
}

// The comparison is exact, so names from a file must be lowered first, as Load does. Null means
// there is no such setting.
const SettingRow* FindSettingRow(const std::string& section, const std::string& key) {
    const std::vector<SettingRow>& rows = SettingRows();
    auto at = std::find_if(rows.begin(), rows.end(), [&](const SettingRow& row) {
        return row.section == section && row.key == key;
    });
    return at == rows.end() ? nullptr : &*at;
}

// Gives nothing on success and the reason for the warning on failure. For example, music_volume =
// 101 gives "not a whole number from 0 to 100".
std::optional<std::string> ReadSetting(const SettingRow& row, const std::string& value,
                                       Settings& settings) {
    const std::string range =
        "not a whole number from " + std::to_string(row.low) + " to " + std::to_string(row.high);
    // The lambdas spell out their return type because literals, strings and std::nullopt would not
    // be deduced as one type, and std::visit needs the same type from all of them.
    return std::visit(
        Each{
            [&](std::monostate) -> std::optional<std::string> {
                const std::vector<std::string> names = SplitKeys(value);
                auto unknown = std::find_if(names.begin(), names.end(),
                                            [](const std::string& n) { return !IsKitKeyName(n); });
                // Without this test an empty value would pass as a list of no keys. Unbinding an
                // action takes the word "none".
                if (value.empty()) return "no key given";
                if (unknown != names.end()) return "no key called '" + *unknown + "'";
                // An entry with an empty list means the action has no keys; having no entry at all
                // means it keeps its defaults.
                settings.keys.emplace_back(row.key, names);
                return std::nullopt;
            },
            [&](bool Settings::*field) -> std::optional<std::string> {
                const auto parsed = ParseBool(value);
                if (!parsed) return "not true or false";
                settings.*field = *parsed;
                return std::nullopt;
            },
            [&](int Settings::*field) -> std::optional<std::string> {
                const auto parsed = ParseInt(value, row.low, row.high);
                if (!parsed) return range;
                settings.*field = *parsed;
                return std::nullopt;
            },
            [&](std::optional<int> Settings::*field) -> std::optional<std::string> {
                const auto parsed = ParseInt(value, row.low, row.high);
                if (!parsed) return range;
                // Setting the optional also records that the file gave a value, which is how Load
                // notices a width without a height.
                settings.*field = *parsed;
                return std::nullopt;
            },
            [&](KitScaleMode Settings::*field) -> std::optional<std::string> {
                for (const auto& mode : kScaleModes) {
                    if (Lower(value) != mode.name) continue;
                    settings.*field = mode.mode;
                    return std::nullopt;
                }
                return "not integer or fit";
            },
            [&](FrameDelayField field) -> std::optional<std::string> {
                const auto parsed = ParseFrameDelay(value);
                if (!parsed) return std::string(kFrameDelayExpected);
                // `field.ms` is evaluated first, giving the pointer to the int member. The wrapper
                // type keeps this field from being handled by the plain int lambda, which would
                // refuse words such as "auto".
                settings.*field.ms = *parsed;
                return std::nullopt;
            },
            [&](TouchMode Settings::*field) -> std::optional<std::string> {
                if (!TouchModeFromName(Lower(value).c_str(), settings.*field))
                    return "not auto, on or off";
                return std::nullopt;
            },
            [&](TouchSize Settings::*field) -> std::optional<std::string> {
                if (!TouchSizeFromName(Lower(value).c_str(), settings.*field))
                    return "not small, medium or large";
                return std::nullopt;
            },
            [&](ButtonsField) -> std::optional<std::string> {
                const std::vector<std::string> names = SplitKeys(value);
                auto unknown = std::find_if(names.begin(), names.end(), [](const std::string& n) {
                    return !IsKitButtonName(n);
                });
                if (value.empty()) return "no button given";
                // The names are checked before anything is stored, so one unknown button drops the
                // whole line and not just that name.
                if (unknown != names.end()) return "no controller button called '" + *unknown + "'";
                settings.buttons.emplace_back(row.key, names);
                return std::nullopt;
            },
        },
        row.field);
}

// The reverse of ReadSetting. Where a setting holds nothing, the row's default text is given: an
// unset scale writes "1" and an unset width writes an empty text.
std::string WriteSetting(const SettingRow& row, const Settings& settings) {
    return std::visit(
        Each{
            [&](std::monostate) {
                auto bound = std::find_if(settings.keys.begin(), settings.keys.end(),
                                          [&](const auto& keys) { return keys.first == row.key; });
                // An action that was never bound writes its default keys, while one bound to an
                // empty list writes "none".
                return bound == settings.keys.end() ? row.defaultText : JoinKeys(bound->second);
            },
            [&](bool Settings::*field) { return std::string(settings.*field ? "true" : "false"); },
            [&](int Settings::*field) { return std::to_string(settings.*field); },
            [&](std::optional<int> Settings::*field) {
                const auto& value = settings.*field;
                return value ? std::to_string(*value) : row.defaultText;
            },
            [&](KitScaleMode Settings::*field) {
                for (const auto& mode : kScaleModes) {
                    // Wrapped in std::string so that this return matches the default text below
                    // and the other lambdas' type.
                    if (settings.*field == mode.mode) return std::string(mode.name);
                }
                return row.defaultText;
            },
            [&](FrameDelayField field) { return FrameDelayName(settings.*field.ms); },
            [&](TouchMode Settings::*field) { return std::string(TouchModeName(settings.*field)); },
            [&](TouchSize Settings::*field) { return std::string(TouchSizeName(settings.*field)); },
            [&](ButtonsField) {
                auto bound =
                    std::find_if(settings.buttons.begin(), settings.buttons.end(),
                                 [&](const auto& buttons) { return buttons.first == row.key; });
                return bound == settings.buttons.end() ? row.defaultText : JoinKeys(bound->second);
            },
        },
        row.field);
}
