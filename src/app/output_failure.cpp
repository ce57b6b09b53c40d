#include "app/output_failure.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

void IgnoreOutputSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string SystemErrorText() {
    return errno != 0 ? std::strerror(errno) : "unknown error";
}

bool DiscardPartialOutput(const std::string& path) {
    if (path.empty() || path == "-") return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::remove(path, ec);
}
