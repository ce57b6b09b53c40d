// Settings text as the INI library reads it: where each line is, which lines
// it would drop or misread, and loading text into it the one way both reading
// and writing back do.
#pragma once

#include <SimpleIni.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Trim(const std::string& text);
std::string Lower(std::string text);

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
FileLayout Survey(const std::string& text);

// The library set up to keep what the player wrote: twins, bare names, UTF-8.
void Configure(CSimpleIniA& ini);
// Loads settings text into the library the way both reading and writing back do.
SI_Error LoadInto(CSimpleIniA& ini, const std::string& text);
