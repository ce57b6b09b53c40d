// Where the generated media and the generator live, from the test environment.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path BuildDir() {
    const char* dir = std::getenv("TRISHOT_BUILD_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

inline std::filesystem::path MediaDir() {
    return BuildDir() / "media";
}

inline std::filesystem::path Mkmedia() {
    const char* tool = std::getenv("TRISHOT_MKMEDIA");
    return tool ? std::filesystem::path(tool) : BuildDir() / "mkmedia";
}

// The first bytes of a file.
std::string Head(const std::filesystem::path& path, size_t bytes);
