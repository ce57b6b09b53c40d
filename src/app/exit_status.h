// How a run ends, as its process's exit status; --help lists the same.
#pragma once

enum class ExitStatus : int {
    kNormalEnd = 0,    // window closed, Escape, --frames reached, a replay played to its end
    kMediaFailed = 1,  // a media file failed to load
    kBadInput = 2,     // a bad command line, input script, control channel, output or replay file
    kKitFailed = 3,    // the kit (window, renderer, sound) could not start
    kReplayDiverged = 4,  // a replay played back diverged from the game
};

constexpr int ExitCode(ExitStatus status) {
    return static_cast<int>(status);
}
