// libFuzzer target: any bytes as a game's media path. A "media\..." name must
// map to nothing or to a file inside one of the media folders, never above them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/sdl/pictures/media_path.h"
#include "kit/sdl_kit.h"

namespace {

namespace fs = std::filesystem;

// Two media folders with a few files, and a file beside them that no media
// name may reach.
std::vector<std::string> MediaFolders() {
    static const std::vector<std::string> folders = [] {
        const fs::path root =
            fs::temp_directory_path() / ("trishot-fuzz-media-" + std::to_string(::getpid()));
        fs::create_directories(root / "a" / "音");
        fs::create_directories(root / "b");
        for (const char* name :
             {"a/タイトル.png", "a/音/爆発.wav", "b/Stage.PNG", "b/x", "secret"}) {
            std::ofstream(root / name) << "x";
        }
        return std::vector<std::string>{(root / "a").string(), (root / "b").string()};
    }();
    return folders;
}

bool Inside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string gamePath(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> folders = MediaFolders();
    const std::string found = ResolveMediaPath(gamePath, folders);
    if (found.empty()) return 0;
    if (HasParentComponent(found)) std::abort();
    if (gamePath.rfind("media\\", 0) == 0) {
        if (!Inside(found, folders[0]) && !Inside(found, folders[1])) std::abort();
    } else if (found != gamePath) {
        std::abort();  // names outside media are used as they stand
    }
    return 0;
}
