// The command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Screenshot {
    std::uint32_t iteration = 0;
    std::string path;
};

struct Options {
    bool headless = false;
    std::optional<std::uint64_t> frames;
    int refreshHz = 60;
    std::optional<std::uint32_t> seed;
    std::string inputPath;
    std::string dumpPath;
    std::uint32_t dumpEvery = 1;
    std::vector<Screenshot> screenshots;
    // Replays: record this run into a file; play one back.
    std::string recordPath;
    std::string replayPath;
};

struct ParsedCommandLine {
    Options options;
    // Set when the run should end at once: --help or --version text (status 0)
    // or an error (status 2), to be printed by the caller.
    std::optional<int> exitStatus;
    std::string output;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// This build's version, as --version prints it.
std::string GameVersion();
