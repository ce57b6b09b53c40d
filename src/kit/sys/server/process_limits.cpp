/*
 * Each limit goes through one setrlimit helper, which reports failure as false with the system's
 * reason in `error`.
 */
#include "kit/sys/server/process_limits.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace {

bool Set(int resource, rlim_t soft, rlim_t hard, const char* what, std::string& error) {
    const rlimit limit{soft, hard};
    if (setrlimit(resource, &limit) == 0) return true;
    error = std::string("cannot limit ") + what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool LimitAddressSpace(std::uint64_t bytes, std::string& error) {
    return Set(RLIMIT_AS, bytes, bytes, "the address space", error);
}

// RLIMIT_CPU counts from the process's start, so time already used is added: 3 s user, 1 s system
// and `seconds` = 10 set 3 + 1 + 1 + 10 = 15. The hard limit stays, so a later call can move the
// soft one again.
bool LimitCpuFromNow(int seconds, std::string& error) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const rlim_t used = static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1;
    rlimit current{};
    getrlimit(RLIMIT_CPU, &current);
    return Set(RLIMIT_CPU, used + static_cast<rlim_t>(seconds), current.rlim_max, "CPU time",
               error);
}

bool LockDownFiles(std::string& error) {
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    return Set(RLIMIT_NOFILE, 0, 0, "open files", error);
}
