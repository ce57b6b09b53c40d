// F12 in a window: the canvas as it is on screen saved as a PNG into the
// player's screenshot folder, named by the date and the iteration, and a
// note in the window's title. A folder that cannot be written is said once.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>

#include "kit/viewer_port.h"

class ScreenshotKey {
  public:
    // Writes the picture to a path; false with the reason.
    using Save = std::function<bool(const std::string& path, std::string& error)>;

    // `folder` "": there is none (no home); `warnings` hears the one failure.
    ScreenshotKey(std::string folder, Save save, ViewerPort& port, std::ostream& warnings);

    // Saves the frame of `iteration`, the one on screen.
    void Take(std::uint64_t iteration);
    // For tests: the time in the name.
    std::function<std::time_t()> now = [] { return std::time(nullptr); };

  private:
    void Warn(const std::string& why);

    std::string folder_;
    Save save_;
    ViewerPort& port_;
    std::ostream& warnings_;
    bool warned_ = false;
};

// $XDG_DATA_HOME/trishot/screenshots (on Windows beside the replays); "" when there is no such
// folder.
std::string DefaultScreenshotFolder();
// trishot_2026-12-17_12-34-56_iteration-2520.png
std::string ScreenshotName(std::time_t when, std::uint64_t iteration);
