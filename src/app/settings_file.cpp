#include "app/settings_file.h"

// Debian builds the library with ICU conversions; the header must match it.
// On Windows the header converts with the system's own functions.
#ifndef _WIN32
#define SI_CONVERT_ICU
#endif
#include <SimpleIni.h>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "app/frame_delay_value.h"
#include "kit/sys/user_folders.h"
#include "kit/sys/utf8_path.h"

namespace {

namespace fs = std::filesystem;

constexpr char kWindow[] = "window";
constexpr char kSound[] = "sound";
constexpr char kKeys[] = "keys";
constexpr char kVideo[] = "video";
constexpr int kMinWindowSide = 160;
constexpr int kMaxWindowSide = 16384;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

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

std::vector<std::string> SplitKeys(const std::string& text) {
    std::vector<std::string> names;
    std::stringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) names.push_back(Trim(name));
    return names;
}

std::string JoinKeys(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string ScaleModeName(KitScaleMode mode) {
    return mode == KitScaleMode::kFit ? "fit" : "integer";
}

// Where each setting sits in the file, for warnings that name the line; and
// the lines that are not settings at all. Values are read by the INI library.
struct FileLayout {
    std::map<std::string, int> lineOf;  // "section/key" (lower case) -> first line
    struct Problem {
        int line;
        std::string what;
    };
    std::vector<Problem> problems;
    bool hasLinesTheLibraryDrops = false;
};

// The library ends a line at '\r' as well as at '\n'.
std::string OneLineEnd(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out.push_back(text[i]);
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            out.push_back('\n');
        }
    }
    return out;
}

FileLayout Survey(const std::string& text) {
    FileLayout layout;
    std::stringstream in(OneLineEnd(text));
    std::string raw;
    std::string section;
    for (int line = 1; std::getline(in, raw); ++line) {
        if (line == 1 && raw.starts_with(kByteOrderMark)) raw.erase(0, kByteOrderMark.size());
        if (raw.find('\0') != std::string::npos) {
            // The library reads text up to the first NUL byte and no further.
            layout.problems.push_back(
                {line, "a NUL byte: not text; this line and the rest are not read"});
            layout.hasLinesTheLibraryDrops = true;
            break;
        }
        const std::string trimmed = Trim(raw);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
        if (trimmed.starts_with(kByteOrderMark)) {
            // The library reads it as part of a name, but would write that name
            // back at the file's start, where a mark is skipped.
            layout.problems.push_back({line, "a byte-order mark inside the text"});
            layout.hasLinesTheLibraryDrops = true;
            continue;
        }
        if (trimmed[0] == '[') {
            // The name ends at the first ']', as the library reads it.
            const auto close = trimmed.find(']');
            if (close == std::string::npos) {
                layout.problems.push_back({line, "a section name without its closing ']'"});
                layout.hasLinesTheLibraryDrops = true;
            } else {
                section = Lower(Trim(trimmed.substr(1, close - 1)));
                if (close + 1 != trimmed.size()) {
                    layout.problems.push_back({line, "text after the section name's ']'"});
                    layout.hasLinesTheLibraryDrops = true;
                }
            }
            continue;
        }
        const auto equals = trimmed.find('=');
        if (equals == std::string::npos) {
            layout.problems.push_back({line, "not a 'name = value' line"});
            continue;
        }
        const std::string key = Lower(Trim(trimmed.substr(0, equals)));
        if (key.empty()) {
            layout.problems.push_back({line, "a value without a name"});
            layout.hasLinesTheLibraryDrops = true;
            continue;
        }
        const std::string id = section + "/" + key;
        auto [at, fresh] = layout.lineOf.emplace(id, line);
        if (!fresh) {
            layout.problems.push_back({line, "'" + key + "' is set again; line " +
                                                 std::to_string(at->second) + " is used"});
        }
    }
    return layout;
}

void Configure(CSimpleIniA& ini) {
    ini.SetUnicode(true);
    ini.SetMultiKey(true);      // a setting written twice keeps both lines
    ini.SetAllowKeyOnly(true);  // a line without '=' is kept as written
}

// The library gives a line without '=' the value of the setting before it, and
// writes it back as that setting's twin ("pause" under "fire = Z" would come
// back as "pause = Z"). With an '=' after its last character it reads the line
// as a name with an empty value, which it writes back as the bare name. Lines
// end at '\r' or '\n' here, as they do for the library.
std::string GiveBareNamesAnEmptyValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        // The library skips a byte-order mark at the very start.
        const std::size_t from = start == 0 && line.starts_with(kByteOrderMark) ? 3 : 0;
        const auto first = line.find_first_not_of(" \t", from);
        const auto last = line.find_last_not_of(" \t");
        const bool bareName = first != std::string_view::npos && line[first] != ';' &&
                              line[first] != '#' && line[first] != '[' &&
                              line.find('=') == std::string_view::npos;
        if (bareName) {
            out.append(line.substr(0, last + 1)).append("=").append(line.substr(last + 1));
        } else {
            out.append(line);
        }
        if (end == text.size()) break;
        out.push_back(text[end]);
        start = end + 1;
    }
    return out;
}

// Loads settings text into the library the way both reading and writing back do.
SI_Error LoadInto(CSimpleIniA& ini, const std::string& text) {
    Configure(ini);
    return ini.LoadData(GiveBareNamesAnEmptyValue(text));
}

const char* WindowComment(const std::string& key) {
    if (key == "fullscreen") return "; true: desktop fullscreen (F11 or Alt+Enter toggles)";
    if (key == "scale")
        return "; the window is this many times 640x480 when no size is given (1 to 8)";
    if (key == "scale_mode")
        return "; integer: whole multiples with sharp pixels and black bars; fit: fill, smoothed";
    if (key == "width") return "; the window's size, as last left (it wins over scale)";
    return nullptr;
}

// Writes text to a new file beside target, flushed to the disk, then renames
// it over target: a crash leaves the old file or the new one, never half.
// On failure, cause is the errno.
#ifdef _WIN32
bool WriteThenRename(const fs::path& folder, const fs::path& target, const std::string& text,
                     int& cause) {
    static int counter = 0;
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder / target.filename();
        std::string suffix(".");
        suffix.append(std::to_string(_getpid())).append("-").append(std::to_string(++counter));
        temporary += suffix;
        fd = _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                    _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        cause = errno;
        return false;
    }
    const bool written = _write(fd, text.data(), static_cast<unsigned>(text.size())) ==
                             static_cast<int>(text.size()) &&
                         _commit(fd) == 0;
    cause = errno;
    const bool closed = _close(fd) == 0;
    std::error_code ec;
    if (written && closed) {
        fs::rename(temporary, target, ec);  // MoveFileEx, replacing the old file
        if (!ec) return true;
        cause = ec.default_error_condition().value();
    }
    fs::remove(temporary, ec);
    return false;
}
#else
bool WriteThenRename(const fs::path& folder, const fs::path& target, const std::string& text,
                     int& cause) {
    std::string temporary = (folder / target.filename()).string();
    temporary.append(".XXXXXX");
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        cause = errno;
        return false;
    }
    struct stat old {};
    fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        ok = written > 0;
        if (ok) {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    // Flushed before the rename, so a crash leaves the old file or the new one.
    ok = ok && ::fsync(fd) == 0;
    const int error = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
    cause = ok ? errno : error;
    ::unlink(temporary.c_str());
    return false;
}
#endif

}  // namespace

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

void SettingsFile::WarnOnce(const std::string& what) {
    if (warnedWrite_) return;
    warnedWrite_ = true;
    warnings_ << "trishot: " << path_ << ": " << what << "; the game plays on\n";
}

Settings SettingsFile::Load() {
    Settings settings;
    loaded_ = settings;
    std::error_code ec;
    existed_ = fs::exists(Utf8Path(path_), ec);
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
    const FileLayout layout = Survey(contents);
    for (const auto& problem : layout.problems) {
        Warn(problem.line, problem.what + ", ignored");
    }
    if (layout.hasLinesTheLibraryDrops) {
        mayWrite_ = false;
        warnings_ << "trishot: " << path_
                  << ": not written back this run, so nothing in it is lost; fix the lines above\n";
    }

    const std::vector<KitKeyAction> actions = KitKeyActions();
    // Every setting in the file, checked against what this version knows.
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& section : sections) {
        CSimpleIniA::TNamesDepend keys;
        ini.GetAllKeys(section.pItem, keys);
        keys.sort(CSimpleIniA::Entry::LoadOrder());
        const std::string name = Lower(section.pItem);
        for (const auto& key : keys) {
            const std::string k = Lower(key.pItem);
            auto at = layout.lineOf.find(name + "/" + k);
            if (at == layout.lineOf.end()) continue;  // a line already reported
            const int line = at->second;
            const std::string value = Trim(ini.GetValue(section.pItem, key.pItem, ""));
            auto bad = [&](const std::string& why) {
                Warn(line, "'" + k + " = " + value + "': " + why + "; using the default");
            };
            if (name == kWindow && k == "fullscreen") {
                if (auto v = ParseBool(value))
                    settings.fullscreen = *v;
                else
                    bad("not true or false");
            } else if (name == kWindow && k == "scale") {
                if (auto v = ParseInt(value, 1, kMaxSettingsScale))
                    settings.scale = *v;
                else
                    bad("not a whole number from 1 to 8");
            } else if (name == kWindow && k == "scale_mode") {
                if (Lower(value) == "integer")
                    settings.scaleMode = KitScaleMode::kInteger;
                else if (Lower(value) == "fit")
                    settings.scaleMode = KitScaleMode::kFit;
                else
                    bad("not integer or fit");
            } else if (name == kWindow && (k == "width" || k == "height")) {
                auto v = ParseInt(value, kMinWindowSide, kMaxWindowSide);
                if (!v) {
                    bad("not a whole number from " + std::to_string(kMinWindowSide) + " to " +
                        std::to_string(kMaxWindowSide));
                } else {
                    (k == "width" ? settings.width : settings.height) = *v;
                }
            } else if (name == kSound && (k == "music_volume" || k == "effects_volume")) {
                if (auto v = ParseInt(value, 0, 100)) {
                    (k == "music_volume" ? settings.musicVolume : settings.effectsVolume) = *v;
                } else {
                    bad("not a whole number from 0 to 100");
                }
            } else if (name == kVideo && k == "frame_delay") {
                if (auto v = ParseFrameDelay(value))
                    settings.frameDelayMs = *v;
                else
                    bad(kFrameDelayExpected);
            } else if (name == kKeys) {
                auto action = std::find_if(actions.begin(), actions.end(),
                                           [&](const KitKeyAction& a) { return a.name == k; });
                if (action == actions.end()) {
                    Warn(line, "no action called '" + k + "', ignored");
                    continue;
                }
                std::vector<std::string> names = SplitKeys(value);
                auto unknown = std::find_if(names.begin(), names.end(),
                                            [](const std::string& n) { return !IsKitKeyName(n); });
                if (value.empty()) {
                    bad("no key given");
                } else if (unknown != names.end()) {
                    bad("no key called '" + *unknown + "'");
                } else {
                    settings.keys.emplace_back(k, names);
                }
            } else {
                Warn(line, "no setting called '" + k + "' in [" + name + "], ignored");
            }
        }
    }
    if (settings.width.has_value() != settings.height.has_value()) {
        Warn(layout.lineOf.at(std::string(kWindow) + (settings.width ? "/width" : "/height")),
             "a window size needs both width and height; using the default size");
        settings.width.reset();
        settings.height.reset();
    }
    loaded_ = settings;
    return settings;
}

void SettingsFile::SetWindow(const KitWindowSettings& before, const KitWindowSettings& after) {
    auto set = [&](const char* key, const std::string& value) {
        const std::string id = std::string(kWindow) + "/" + key;
        auto at = std::find_if(dirty_.begin(), dirty_.end(),
                               [&](const auto& entry) { return entry.first == id; });
        if (at != dirty_.end())
            at->second = value;
        else
            dirty_.emplace_back(id, value);
    };
    if (before.fullscreen != after.fullscreen)
        set("fullscreen", after.fullscreen ? "true" : "false");
    if (before.width != after.width || before.height != after.height) {
        set("width", std::to_string(after.width));
        set("height", std::to_string(after.height));
    }
    if (before.scaleMode != after.scaleMode) set("scale_mode", ScaleModeName(after.scaleMode));
}

void SettingsFile::Save() {
    if (!mayWrite_ || path_.empty()) return;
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
        auto put = [&](const char* section, const char* key, const std::string& value,
                       const char* comment) { ini.SetValue(section, key, value.c_str(), comment); };
        ini.SetValue(kWindow, nullptr, nullptr,
                     "; Trishot's settings; the command line wins for one run");
        put(kWindow, "fullscreen", loaded_.fullscreen ? "true" : "false",
            WindowComment("fullscreen"));
        put(kWindow, "scale", std::to_string(loaded_.scale.value_or(1)), WindowComment("scale"));
        put(kWindow, "scale_mode", ScaleModeName(loaded_.scaleMode), WindowComment("scale_mode"));
        put(kSound, "music_volume", std::to_string(loaded_.musicVolume), "; 0 to 100");
        put(kSound, "effects_volume", std::to_string(loaded_.effectsVolume), nullptr);
        put(kVideo, "frame_delay", FrameDelayName(loaded_.frameDelayMs),
            "; how late input is read before each picture: auto, off, or ms after the last");
        ini.SetValue(kKeys, nullptr, nullptr,
                     "; SDL key names, several separated by commas; Escape always quits");
        for (const KitKeyAction& action : KitKeyActions()) {
            put(kKeys, action.name.c_str(), JoinKeys(action.defaultKeys), nullptr);
        }
    }
    for (const auto& [id, value] : dirty_) {
        const auto slash = id.find('/');
        const std::string section = id.substr(0, slash);
        const std::string key = id.substr(slash + 1);
        const char* comment =
            ini.GetValue(section.c_str(), key.c_str()) == nullptr && key == "width"
                ? WindowComment("width")
                : nullptr;
        ini.SetValue(section.c_str(), key.c_str(), value.c_str(), comment, true);
    }
    std::string text;
    if (ini.Save(text) < 0) {
        WarnOnce("cannot save the settings");
        return;
    }
    if (WriteAtomically(text)) {
        dirty_.clear();
        created_ = true;
    }
}

bool SettingsFile::WriteAtomically(const std::string& text) {
    std::error_code ec;
    fs::path target = Utf8Path(path_);
    // A settings file kept elsewhere through a link stays where it is.
    if (fs::is_symlink(target, ec)) target = fs::weakly_canonical(target, ec);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    fs::create_directories(folder, ec);
    if (ec) {
        WarnOnce("cannot create the folder " + Utf8String(folder) + ": " + ec.message());
        return false;
    }
    int cause = 0;
    if (WriteThenRename(folder, target, text, cause)) return true;
    WarnOnce(std::string("cannot write the settings: ") + std::strerror(cause));
    return false;
}
