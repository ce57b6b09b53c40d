/*
 * Reads the settings file into a Settings value and later merges the changed entries back into it.
 * Load checks each key against the settings table and decides whether the file may be written at
 * all. SetWindow and SetChanged only collect changes in `dirty_`; Save reads the file again,
 * applies them and replaces it. Load has to run before Save, since it also supplies the values a
 * newly created file gets.
 */
#include "app/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings_table.h"
#include "app/settings_text.h"
#include "kit/sys/atomic_file.h"
#include "kit/sys/user_folders.h"
#include "kit/sys/utf8_path.h"

namespace {

namespace fs = std::filesystem;

// Every section and every row of the table, each row at `values`, with its
// comment.
void PutFreshFile(CSimpleIniA& ini, const Settings& values) {
    for (const SettingsSection& section : SettingsSections()) {
        // A section whose rows are all left out is left out too.
        const auto& rows = SettingRows();
        if (std::none_of(rows.begin(), rows.end(), [&](const SettingRow& row) {
                return row.section == section.name && row.inFreshFile;
            }))
            continue;
        // With a null key and value this adds just the section, carrying its comment.
        ini.SetValue(section.name, nullptr, nullptr, section.comment);
        for (const SettingRow& row : SettingRows()) {
            if (row.section != section.name || !row.inFreshFile) continue;
            ini.SetValue(row.section.c_str(), row.key.c_str(), WriteSetting(row, values).c_str(),
                         row.comment);
        }
    }
}

}  // namespace

std::string FreshSettingsText(const Settings& values) {
    CSimpleIniA ini;
    Configure(ini);
    PutFreshFile(ini, values);
    std::string text;
    ini.Save(text);
    return text;
}

// An empty result makes Save return at once when it is used as the path.
std::string DefaultSettingsPath() {
    const std::string folder = UserConfigFolder();
    if (folder.empty()) return "";
    return Utf8String(Utf8Path(folder) / "settings.ini");
}

SettingsFile::SettingsFile(std::string path, std::ostream& warnings)
    : path_(std::move(path)), warnings_(warnings) {}

void SettingsFile::Warn(int line, const std::string& what) {
    warnings_ << "trishot: " << path_ << ":" << line << ": " << what << '\n';
}

// Load and Save share this flag, so only the first failure of either is printed and kept for
// TakeWriteFailure. Later ones are silent.
void SettingsFile::WarnOnce(const std::string& what) {
    if (warnedWrite_) return;
    warnedWrite_ = true;
    writeFailure_ = what;
    warnings_ << "trishot: " << path_ << ": " << what << "; the game plays on\n";
}

Settings SettingsFile::Load() {
    Settings settings;
    loaded_ = settings;
    std::error_code ec;
    existed_ = fs::exists(Utf8Path(path_), ec);
    // A file that is merely missing leaves `ec` clear: the defaults are used and Save may create
    // it. A set `ec` means the look-up itself failed, so a file may be there and must not be
    // written over.
    if (!existed_) {
        if (ec) {
            WarnOnce("cannot look for the settings: " + ec.message());
            mayWrite_ = false;
        }
        return settings;
    }
    std::ifstream in(Utf8Path(path_), std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    // A directory can be opened as a stream on some systems, so it is tested separately. An empty
    // file passes: copying nothing sets the fail bit on `text`, not on `in`.
    if (!in || in.bad() || fs::is_directory(Utf8Path(path_), ec)) {
        WarnOnce(std::string("cannot read the settings: ") + std::strerror(errno));
        mayWrite_ = false;  // what it holds is unknown: never write over it
        return settings;
    }
    const std::string contents = text.str();
    CSimpleIniA ini;
    if (LoadInto(ini, contents) < 0) {
        WarnOnce("cannot read the settings");
        mayWrite_ = false;
        return settings;
    }
    // The INI library gives values but not the line numbers the warnings need, so the raw text is
    // surveyed as well.
    const FileLayout layout = Survey(contents);
    for (const auto& problem : layout.problems) {
        Warn(problem.line, problem.what + ", ignored");
    }
    // The settings that were understood still apply; only writing is turned off.
    if (layout.hasLinesTheLibraryDrops) {
        mayWrite_ = false;
        warnings_ << "trishot: " << path_
                  << ": not written back this run, so nothing in it is lost; fix the lines above\n";
    }

    // Every setting in the file, checked against what this version knows.
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    // Load order makes the warnings follow the order of the file.
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& section : sections) {
        CSimpleIniA::TNamesDepend keys;
        ini.GetAllKeys(section.pItem, keys);
        keys.sort(CSimpleIniA::Entry::LoadOrder());
        // Look-ups use lower case, so [Window] and [window] reach the same rows.
        const std::string name = Lower(section.pItem);
        for (const auto& key : keys) {
            const std::string k = Lower(key.pItem);
            auto at = layout.lineOf.find(name + "/" + k);
            if (at == layout.lineOf.end()) continue;  // a line already reported
            const int line = at->second;
            const std::string value = Trim(ini.GetValue(section.pItem, key.pItem, ""));
            const SettingRow* row = FindSettingRow(name, k);
            if (row == nullptr) {
                const SettingsSection* known = FindSettingsSection(name);
                Warn(line, known != nullptr && known->bindsActions
                               ? "no action called '" + k + "', ignored"
                               : "no setting called '" + k + "' in [" + name + "], ignored");
                continue;
            }
            if (auto why = ReadSetting(*row, value, settings)) {
                Warn(line, "'" + k + " = " + value + "': " + *why + "; using the default");
            }
        }
    }
    // This waits until all keys are read, as either side may come first. With width = 800 and no
    // height, the warning names the width's line and both are dropped. `at` finds its entry,
    // because a side is only set after its line was found above.
    if (settings.width.has_value() != settings.height.has_value()) {
        Warn(layout.lineOf.at(settings.width ? "window/width" : "window/height"),
             "a window size needs both width and height; using the default size");
        settings.width.reset();
        settings.height.reset();
    }
    // Save fills a new file from this copy, so a file deleted during play comes back with the
    // values read at the start.
    loaded_ = settings;
    return settings;
}

void SettingsFile::SetWindow(const KitWindowSettings& before, const KitWindowSettings& after) {
    // Only a carrier for WriteSetting: the four window fields are filled in and the others are not
    // used.
    Settings now;
    now.fullscreen = after.fullscreen;
    now.width = after.width;
    now.height = after.height;
    now.scaleMode = after.scaleMode;
    auto set = [&](const char* key) {
        MarkDirty(std::string("window/") + key, WriteSetting(*FindSettingRow("window", key), now));
    };
    if (before.fullscreen != after.fullscreen) set("fullscreen");
    // Both sides are recorded even if one changed, since Load refuses a width or height on its
    // own.
    if (before.width != after.width || before.height != after.height) {
        set("width");
        set("height");
    }
    if (before.scaleMode != after.scaleMode) set("scale_mode");
}

void SettingsFile::SetChanged(const Settings& before, const Settings& after) {
    for (const SettingRow& row : SettingRows()) {
        // Comparing the written text means that two values with the same text are no change: an
        // unset scale and a scale of 1 both give "1".
        const std::string value = WriteSetting(row, after);
        if (value != WriteSetting(row, before)) MarkDirty(row.section + "/" + row.key, value);
    }
}

// Keeps one entry per setting, with the latest value: a volume moved from 100 to 80 and then 60 is
// saved once, as 60.
void SettingsFile::MarkDirty(const std::string& id, const std::string& value) {
    auto at = std::find_if(dirty_.begin(), dirty_.end(),
                           [&](const auto& entry) { return entry.first == id; });
    if (at != dirty_.end())
        at->second = value;
    else
        dirty_.emplace_back(id, value);
}

void SettingsFile::Save() {
    if (!mayWrite_ || path_.empty()) return;
    // With nothing changed, Save writes only to create a missing file, and only once: `created_`
    // stops it from making the file again if the player deletes it.
    if (dirty_.empty() && (existed_ || created_)) return;
    CSimpleIniA ini;
    Configure(ini);
    std::error_code ec;
    if (fs::exists(Utf8Path(path_), ec)) {
        // Read again: the player may have edited it while playing.
        std::ifstream in(Utf8Path(path_), std::ios::binary);
        std::stringstream text;
        if (in) text << in.rdbuf();
        if (!in || in.bad() || LoadInto(ini, text.str()) < 0) {
            WarnOnce("cannot read the settings back to update them");
            return;
        }
    } else {
        // A fresh file lists every setting, so the player can see what there is.
        PutFreshFile(ini, loaded_);
    }
    for (const auto& [id, value] : dirty_) {
        const auto slash = id.find('/');
        const std::string section = id.substr(0, slash);
        const std::string key = id.substr(slash + 1);
        // A row the fresh file leaves out brings its comment when first added.
        const SettingRow* row = FindSettingRow(section, key);
        // The comment is passed only when the key is not in the file yet, so later saves do not
        // add it again.
        const char* comment = ini.GetValue(section.c_str(), key.c_str()) == nullptr &&
                                      row != nullptr && !row->inFreshFile
                                  ? row->comment
                                  : nullptr;
        ini.SetValue(section.c_str(), key.c_str(), value.c_str(), comment, true);
    }
    std::string text;
    if (ini.Save(text) < 0) {
        WarnOnce("cannot save the settings");
        return;
    }
    if (WriteAtomically(text)) {
        // Changes are forgotten only after a successful write. After a failure they stay and the
        // next Save tries them again.
        dirty_.clear();
        created_ = true;
    }
}

bool SettingsFile::WriteAtomically(const std::string& text) {
    std::error_code ec;
    fs::path folder = Utf8Path(path_).parent_path();
    // A bare file name such as "settings.ini" has an empty parent path, which cannot be created as
    // a folder; "." stands for the current one.
    if (folder.empty()) folder = ".";
    fs::create_directories(folder, ec);
    if (ec) {
        WarnOnce("cannot create the folder " + Utf8String(folder) + ": " + ec.message());
        return false;
    }
    // Through a link, the file the link names is replaced and the link stays.
    std::string reason;
    if (WriteFileAtomically(path_, text, reason)) return true;
    WarnOnce("cannot write the settings: " + reason);
    return false;
}
