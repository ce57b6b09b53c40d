#include "kit/sys/user_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kit/sys/utf8_path.h"

namespace {

// %APPDATA%\Trishot, made if missing; both kinds of files share it, as
// Windows games keep one folder. Read wide, so a non-ASCII user name survives.
std::string PrefFolder() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || *appData == L'\0') return "";
    const std::filesystem::path folder = std::filesystem::path(appData) / L"Trishot";
    std::error_code ignored;  // a folder that cannot be made fails at the file's own write
    std::filesystem::create_directories(folder, ignored);
    return Utf8String(folder);
}

}  // namespace

std::string UserConfigFolder() {
    return PrefFolder();
}

std::string UserDataFolder() {
    return PrefFolder();
}
