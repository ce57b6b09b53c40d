// The score board's settings: compiled defaults, then the settings file
// (INI, section [board]), then the environment (TRISHOT_SCORES_ plus the key
// in capitals), each over the one before. There is no built-in password:
// without an admin token, no request can use one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct BoardSettings {
    std::string adminToken;                // admin_token: deletes any run; empty: none
    std::int64_t maxBodyBytes = 1 << 20;   // max_body_bytes
    std::int64_t headerTimeoutMs = 10000;  // header_timeout_ms
    std::int64_t bodyTimeoutMs = 30000;    // body_timeout_ms
    std::int64_t maxConnections = 256;     // max_connections
    std::int64_t uploadsPerMinute = 10;    // uploads_per_minute, per address
    std::int64_t verifiers = 1;            // verifiers: worker processes
    std::int64_t runCpuSeconds = 10;       // run_cpu_seconds
    std::int64_t runMemoryMib = 512;       // run_memory_mib
    std::int64_t runWallSeconds = 60;      // run_wall_seconds
    std::int64_t leaseSeconds = 300;       // lease_seconds
    std::int64_t maxAttempts = 3;          // max_attempts: verifier deaths before a refusal
    // PostgreSQL (docs/scores.md, "More than one machine").
    std::string db;                   // db: the connection string, as --db
    std::int64_t dbConnections = 8;   // db_connections: open at most, per process
    std::int64_t dbRetryMs = 1000;    // db_retry_ms: a verifier's wait while it is down
};

// The settings from `path` (none: defaults) and `environment(name)`; the
// reason in `error` when a value is not a number in its range or the file
// cannot be read.
std::optional<BoardSettings> LoadBoardSettings(
    const std::string& path, const std::function<const char*(const char*)>& environment,
    std::string& error);
