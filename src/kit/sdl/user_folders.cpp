#include "kit/user_folders.h"

#ifdef _WIN32
#include <SDL.h>
#else
#include <cstdlib>
#include <filesystem>
#endif

#ifdef _WIN32

namespace {

// %APPDATA%\Trishot, made if missing; both kinds of files share it, as
// Windows games keep one folder.
std::string PrefFolder() {
    char* path = SDL_GetPrefPath("", "Trishot");
    if (path == nullptr) return "";
    std::string folder(path);
    SDL_free(path);
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

}  // namespace

std::string UserConfigFolder() {
    return PrefFolder();
}

std::string UserDataFolder() {
    return PrefFolder();
}

#else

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

#endif
