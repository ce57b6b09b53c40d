// Every test program's main: before any test runs, the process gets runtime,
// settings and data folders of its own, so a copy of the game being played
// on this machine (its one-copy lock, its replays, its settings) never meets
// a test, and no test ever writes into a player's folders. The programs a
// test starts inherit them. Each CTest case is a process of its own, so two
// cases running side by side never share a lock either.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

#ifndef _WIN32
// Windows keeps its lock in the session's object namespace and its folders
// under APPDATA, which the cross-built tests set up themselves.
std::filesystem::path MakePrivateFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trishot-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    const std::filesystem::path root = pattern;
    for (const auto& [variable, name] :
         {std::pair{"XDG_RUNTIME_DIR", "runtime"}, std::pair{"XDG_CONFIG_HOME", "config"},
          std::pair{"XDG_DATA_HOME", "data"}}) {
        const std::filesystem::path folder = root / name;
        std::filesystem::create_directory(folder);
        // XDG asks for a runtime folder only its owner can enter.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        ::setenv(variable, folder.c_str(), 1);
    }
    return root;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifndef _WIN32
    const std::filesystem::path root = MakePrivateFolders();
    if (root.empty()) {
        std::perror("trishot tests: cannot make their private folders");
        return 1;
    }
#endif
    const int status = RUN_ALL_TESTS();
#ifndef _WIN32
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
#endif
    return status;
}
