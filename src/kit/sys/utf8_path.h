// File names are UTF-8 throughout Trishot. A std::filesystem::path built from
// a plain std::string reads it in the system's narrow encoding, which on
// Windows is the ANSI code page and not UTF-8, so "media\主人公.png" would not
// be found; going through char8_t keeps such names intact on every system.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path Utf8Path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8String(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

// std::fopen with a UTF-8 name: Windows' fopen reads names in the ANSI code page.
inline std::FILE* Utf8Fopen(std::string_view utf8, const char* mode) {
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(Utf8Path(utf8).c_str(), wideMode.c_str());
#else
    return std::fopen(std::string(utf8).c_str(), mode);
#endif
}
