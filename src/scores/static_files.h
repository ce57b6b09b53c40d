// The browser build served under /play/ from --web DIR. Its files are read once at start, by
// the names in a fixed table: a request picks a table entry by its exact name and never makes a
// path, so nothing outside those files can be served.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct StaticFile {
    std::string_view contentType;
    std::string body;
};

class StaticFiles {
  public:
    // Reads every file of the table present in dir. Nullopt, with the reason, when a file the
    // page cannot work without is missing or unreadable, or one is larger than any build makes.
    static std::optional<StaticFiles> Load(const std::filesystem::path& dir, std::string& error);

    // The file for the part of the address after /play/ ("" is the page itself); null when the
    // name is not one of the table's.
    const StaticFile* Find(std::string_view name) const;

  private:
    std::map<std::string, StaticFile, std::less<>> files_;
};
