/*
 * Runs the game binary through the shell for the end-to-end tests and hands back its exit status
 * and output. The binary and the build folder come from environment variables, and a missing one
 * throws. Scratch folders lie under the build folder and are emptied when they are asked for, so
 * their names must differ between tests that may overlap. Dumps are read back as one JSON value
 * per line.
 */
#include "run_trishot.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// Inside single quotes the shell treats only the quote itself as special, so each one closes the
// text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted.push_back('\'');
    return quoted;
}

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        throw std::runtime_error(std::string(name) + " is not set (run through ctest)");
    return value;
}

}  // namespace

std::string BuildDir() {
    return Env("TRISHOT_BUILD_DIR");
}
std::string TrishotBinary() {
    return Env("TRISHOT_BINARY");
}

// Deletes whatever an earlier call with the same name left there.
std::string MakeTempDir(const std::string& name) {
    fs::path dir = fs::path(BuildDir()) / "e2e-tmp" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

RunResult RunTrishot(const std::vector<std::string>& args, const std::string& binary) {
    static int runs = 0;
    // The process id keeps test programs running side by side apart, the counter the runs within
    // one.
    std::string dir =
        MakeTempDir("run-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    std::string outPath = dir + "/stdout", errPath = dir + "/stderr";
    // `binary` may carry a prefix such as "env -u DISPLAY ...": it is used as written.
    std::string command = binary.empty() ? ShellQuote(TrishotBinary()) : binary;
    for (const std::string& arg : args) command.append(" ").append(ShellQuote(arg));
    command.append(" >").append(ShellQuote(outPath));
    command.append(" 2>").append(ShellQuote(errPath)).append(" </dev/null");
    int raw = std::system(command.c_str());
    RunResult result;
    // Death by a signal becomes 128 plus its number, as shells report it: signal 11 gives 139.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    // Only after both files have been read.
    fs::remove_all(dir);
    return result;
}

std::vector<nlohmann::json> ReadDump(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

std::optional<int> RunXvfbScript(const std::string& command) {
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    // The script's status 77 means there is no display. The caller gets nullopt and skips; under
    // CI=true a failure is recorded first, so the skip cannot hide it.
    if (status != 77) return status;
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") {
        ADD_FAILURE() << "no working X display, and CI=true needs one (see above)";
    }
    return std::nullopt;
}
