#include "kit/sys/user_folders.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The XDG variable when it holds an absolute path (a relative one is to be
// ignored), else the fallback under $HOME, else nothing.
std::string XdgFolder(const char* variable, const char* underHome) {
    namespace fs = std::filesystem;
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return (fs::path(value) / "trishot").string();
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return "";
    return (fs::path(home) / underHome / "trishot").string();
}

}  // namespace

std::string UserConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string UserDataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}
