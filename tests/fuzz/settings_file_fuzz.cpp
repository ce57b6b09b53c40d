// libFuzzer target: any bytes as the player's settings file, read the way the
// game reads it (from a file), then written back after a window change the way
// the game writes it, and read once more. Bad lines give warnings naming the
// file; what was written back reads back as the new window with every other
// setting as it was.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/settings_file.h"

namespace {

// One folder per fuzzing process; in memory when the machine has /dev/shm,
// since every write back is flushed to its disk.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/trishot-settings-XXXXXX"
                                                            : "/tmp/trishot-settings-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return folder;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void EveryWarningNamesTheFile(const std::string& warnings, const std::string& path) {
    std::istringstream lines(warnings);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("trishot: " + path + ":", 0) != 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = Folder() + "/settings.ini";
    const std::string contents(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        if (!out) std::abort();
    }
    std::ostringstream warnings;
    SettingsFile file(path, warnings);
    const Settings first = file.Load();
    if (first.scale && (*first.scale < 1 || *first.scale > kMaxSettingsScale)) std::abort();
    if (first.width.has_value() != first.height.has_value()) std::abort();
    if (first.musicVolume < 0 || first.musicVolume > 100) std::abort();
    if (first.effectsVolume < 0 || first.effectsVolume > 100) std::abort();

    const KitWindowSettings before{first.fullscreen, first.width.value_or(640),
                                   first.height.value_or(480), first.scaleMode};
    KitWindowSettings after = before;
    after.fullscreen = !before.fullscreen;
    after.width = before.width == 1000 ? 1001 : 1000;
    after.height = 700;
    file.SetWindow(before, after);
    file.Save();
    EveryWarningNamesTheFile(warnings.str(), path);
    if (ReadAll(path) == contents) return 0;  // not written back (it says why)

    std::ostringstream secondWarnings;
    SettingsFile again(path, secondWarnings);
    const Settings second = again.Load();
    EveryWarningNamesTheFile(secondWarnings.str(), path);
    if (second.fullscreen != after.fullscreen || second.width != after.width ||
        second.height != after.height) {
        std::abort();  // the change was lost
    }
    if (second.scale != first.scale || second.scaleMode != first.scaleMode ||
        second.musicVolume != first.musicVolume || second.effectsVolume != first.effectsVolume ||
        second.keys != first.keys) {
        std::abort();  // writing back changed what the player wrote
    }
    return 0;
}
