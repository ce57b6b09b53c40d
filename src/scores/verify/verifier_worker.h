// `trishot-scores verifier`: the worker process the server starts. It reads
// runs from standard input ("RUN <bytes>\n" and the file), plays each one and
// answers one verdict line on standard output, until its input ends. It
// limits its own address space and each run's CPU time, and once the media
// are loaded it can open no file or socket.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WorkerLimits {
    std::uint64_t memoryBytes = 512ull << 20;
    int cpuSeconds = 10;
    std::size_t maxFileBytes = 1 << 20;
};

// The exit status: 0 when the input ended, 3 when the worker cannot start.
int RunVerifierWorker(const WorkerLimits& limits, const std::vector<std::string>& mediaDirs);
