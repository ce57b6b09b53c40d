/*
 * Take runs one chain for each shot: check the folder, create it, build the name, hand the path to
 * the save callback, then put a note in the title. The first step that fails ends the chain
 * through Warn, and the next call starts again from the top.
 */
#include "app/screenshot_key.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "kit/sys/user_folders.h"
#include "kit/sys/utf8_path.h"

namespace fs = std::filesystem;

std::string DefaultScreenshotFolder() {
    const std::string data = UserDataFolder();
    return data.empty() ? "" : Utf8String(Utf8Path(data) / "screenshots");
}

std::string ScreenshotName(std::time_t when, std::uint64_t iteration) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
    // The date takes 19 characters and the terminator one, so it fits with room to spare.
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d_%H-%M-%S", &local);
    return std::string("trishot_") + date + "_iteration-" + std::to_string(iteration) + ".png";
}

ScreenshotKey::ScreenshotKey(std::string folder, Save save, ViewerPort& port,
                             std::ostream& warnings)
    : folder_(std::move(folder)), save_(std::move(save)), port_(port), warnings_(warnings) {}

void ScreenshotKey::Warn(const std::string& why) {
    // One flag covers every cause, so a second failure of another kind stays silent.
    if (warned_) return;
    warned_ = true;
    warnings_ << "trishot: warning: cannot save screenshots: " << why << '\n';
}

void ScreenshotKey::Take(std::uint64_t iteration) {
    if (folder_.empty()) {
        Warn("no screenshot folder (neither XDG_DATA_HOME nor HOME is set)");
        return;
    }
    std::error_code failure;
    // An existing folder is no error, and one deleted during the run is made again.
    fs::create_directories(Utf8Path(folder_), failure);
    if (failure) {
        Warn("cannot create " + folder_ + ": " + failure.message());
        return;
    }
    const std::string name = ScreenshotName(now(), iteration);
    std::string error;
    if (!save_(Utf8String(Utf8Path(folder_) / Utf8Path(name)), error)) {
        Warn(folder_ + ": " + error);
        return;
    }
    port_.NoteInTitle("screenshot saved: " + name);
}
