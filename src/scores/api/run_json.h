// A run as the API shows it.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "scores/store/run_store.h"

// "2027-01-02T03:04:05Z" for seconds since 1970.
std::string UtcTimestamp(std::int64_t seconds);
const char* RunStatusName(RunStatus status);
nlohmann::json RunToJson(const StoredRun& run);
