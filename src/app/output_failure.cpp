#include "app/output_failure.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "kit/sys/utf8_path.h"

// Windows has neither signal: a closed pipe or a full file fails the write.
void IgnoreOutputSignals() {
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

std::string SystemErrorText() {
    return errno != 0 ? std::strerror(errno) : "unknown error";
}

bool DiscardPartialOutput(const std::string& path) {
    if (path.empty() || path == "-") return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(Utf8Path(path), ec) &&
           std::filesystem::remove(Utf8Path(path), ec);
}
