/*
 * Plays runs one after another in a single process, reading requests from standard input and
 * writing one JSON line for each verdict. The order of the set-up matters: the answer stream is
 * taken and memory limited first, then the media are loaded, then file access is locked. After
 * that each turn reads a request, renews the CPU limit, checks the replay and flushes the answer.
 */
#include "scores/verify/verifier_worker.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <new>

#include "app/options.h"
#include "kit/sys/server/process_limits.h"
#include "kit/sys/server/protocol_output.h"
#include "scores/verify/replay_checker.h"
#include "scores/verify/verdict_json.h"

namespace {

// Sanitizer builds reserve far more address space than any limit allows, and
// their checks make pipes to probe memory, which an open-file limit of 0
// turns into false reports: there the worker keeps neither limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// False covers the end of input, a malformed header, a size over the limit and a body cut short;
// the caller ends its loop on each of them.
bool ReadRequest(std::size_t maxBytes, std::vector<std::uint8_t>& file) {
    char line[64];
    if (std::fgets(line, sizeof line, stdin) == nullptr) return false;
    const std::string text(line);
    // A header too long for the buffer arrives without its line break and is refused here.
    if (text.rfind("RUN ", 0) != 0 || text.back() != '\n') return false;
    std::size_t size = 0;
    const char* end = text.data() + text.size() - 1;
    auto [last, error] = std::from_chars(text.data() + 4, end, size);
    // The number must run right up to the line break, so "RUN 12x\n" is refused. The size is
    // checked before the resize, so an oversized claim allocates nothing.
    if (error != std::errc() || last != end || size > maxBytes) return false;
    file.resize(size);
    return std::fread(file.data(), 1, size, stdin) == size;
}

Verdict OverLimits(const std::string& what) {
    Verdict verdict;
    verdict.reason = "over the limits: " + what;
    return verdict;
}

}  // namespace

int RunVerifierWorker(const WorkerLimits& limits, const std::vector<std::string>& mediaDirs) {
    std::FILE* answers = DetachStandardOutput();
    std::string error;
    if (answers == nullptr || (!kSanitized && !LimitAddressSpace(limits.memoryBytes, error))) {
        std::cerr << "trishot-scores verifier: cannot start: " << error << '\n';
        return 3;
    }
    ReplayChecker checker(GameVersion(), mediaDirs);
    // The media are loaded and the files locked away before any run is read.
    if (!checker.Warm()) return 3;
    if (!kSanitized && !LockDownFiles(error)) {
        std::cerr << "trishot-scores verifier: " << error << '\n';
        return 3;
    }
    std::vector<std::uint8_t> file;
    while (ReadRequest(limits.maxFileBytes, file)) {
        // CPU time adds up over the life of the process, so the limit is set anew from the present
        // moment for each run.
        if (!LimitCpuFromNow(limits.cpuSeconds, error)) {
            std::cerr << "trishot-scores verifier: " << error << '\n';
            return 3;
        }
        Verdict verdict;
        try {
            verdict = checker.Check(file);
        } catch (const std::bad_alloc&) {
            // Shifting by 20 turns bytes into MiB: 512 << 20 bytes reads as 512. The worker
            // survives this and goes on to the next run.
            verdict = OverLimits("more than " + std::to_string(limits.memoryBytes >> 20) +
                                 " MiB of memory");
        }
        std::fputs((VerdictToJson(verdict) + '\n').c_str(), answers);
        // The server waits for this line, so it cannot stay in the buffer; if it cannot be
        // written, the worker ends.
        if (std::fflush(answers) != 0) return 0;
    }
    return 0;
}
