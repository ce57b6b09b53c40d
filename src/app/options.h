// The command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/exit_status.h"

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
    // Headless: draw every frame, not only those a screenshot needs.
    bool drawAll = false;
    // Lockstep control lines: a file, or "-" for standard input; "" for none.
    std::string controlPath;
    // Every live actor's box, hit box and kind in each dump line.
    bool dumpDetail = false;
    // Window options: unset ones come from the settings file.
    std::optional<bool> fullscreen;        // --fullscreen / --windowed
    std::optional<int> scale;              // --scale N, 1..8
    std::optional<std::string> scaleMode;  // --scale-mode integer|fit
    std::string settingsPath;              // --settings FILE; "" the default file
    std::optional<int> frameDelayMs;       // --frame-delay auto|off|MS (frame_delay_value.h)
    // Replays: record this run into a file; play one back.
    std::string recordPath;
    std::string replayPath;
    // --start-at: the theatre opens paused at this iteration of the replay.
    std::optional<std::uint64_t> startAt;
    // --take-over-at: play the replay to this iteration, then go on live and
    // record (keys in a window; --input or --control with --headless).
    std::optional<std::uint64_t> takeOverAt;
    // --scores: list the replay folder's runs by score and end.
    bool scores = false;
};

struct ParsedCommandLine {
    Options options;
    // Set when the run should end at once: --help or --version text (a normal
    // end) or an error (bad input), to be printed by the caller.
    std::optional<ExitStatus> exitStatus;
    std::string output;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// This build's version, as --version prints it.
std::string GameVersion();
