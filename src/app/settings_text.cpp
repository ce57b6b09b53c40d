#include "app/settings_text.h"

#include <cctype>
#include <sstream>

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

namespace {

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

}  // namespace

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

SI_Error LoadInto(CSimpleIniA& ini, const std::string& text) {
    Configure(ini);
    return ini.LoadData(GiveBareNamesAnEmptyValue(text));
}
