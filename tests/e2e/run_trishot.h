// Runs the built trishot binary and collects what it left behind.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the build's trishot (TRISHOT_BINARY), or the command `binary` when given
// (a shell word list, used as written).
RunResult RunTrishot(const std::vector<std::string>& args, const std::string& binary = "");

// One shell word.
std::string ShellQuote(const std::string& text);

// Runs a script that plays in a real window under Xvfb (see xvfb_session.sh)
// and gives its exit status (128 + the signal when one ended it); none when the
// machine has no working X display (the script exits 77). The test then skips,
// except under CI=true, where this records a failure: CI must never go green
// without having played in a real window.
std::optional<int> RunXvfbScript(const std::string& command);
// A fresh empty directory for one test's files.
std::string MakeTempDir(const std::string& name);
void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);

// One JSON object per line.
std::vector<nlohmann::json> ReadDump(const std::string& path);

// Environment variables the tests rely on.
std::string BuildDir();
std::string TrishotBinary();
