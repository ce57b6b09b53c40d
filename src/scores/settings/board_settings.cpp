/*
 * Loads the board's settings, or stops at the first bad value with a reason. One table drives the
 * numeric settings: each entry's text is looked up in the environment and then in the file,
 * checked against its range and stored through a member pointer. The text settings are read after
 * them by the same lookup, and a key found in neither place keeps its default.
 */
#include "scores/settings/board_settings.h"

#include <SimpleIni.h>

#include <charconv>
#include <filesystem>

namespace {

// The member pointer lets one loop fill every numeric field; min and max are both allowed values.
struct NumberSetting {
    const char* key;
    std::int64_t BoardSettings::*field;
    std::int64_t min;
    std::int64_t max;
};

// A new numeric setting needs a field with its default and a line here; the lookup, the range
// check and the error text then follow from the table.
constexpr NumberSetting kNumbers[] = {
    {"max_body_bytes", &BoardSettings::maxBodyBytes, 1024, 64 << 20},
    {"header_timeout_ms", &BoardSettings::headerTimeoutMs, 100, 600000},
    {"body_timeout_ms", &BoardSettings::bodyTimeoutMs, 100, 600000},
    {"max_connections", &BoardSettings::maxConnections, 1, 100000},
    {"uploads_per_minute", &BoardSettings::uploadsPerMinute, 1, 1000000},
    {"verifiers", &BoardSettings::verifiers, 1, 256},
    {"run_cpu_seconds", &BoardSettings::runCpuSeconds, 1, 3600},
    {"run_memory_mib", &BoardSettings::runMemoryMib, 64, 65536},
    {"run_wall_seconds", &BoardSettings::runWallSeconds, 1, 3600},
    {"lease_seconds", &BoardSettings::leaseSeconds, 1, 86400},
    {"max_attempts", &BoardSettings::maxAttempts, 1, 100},
    {"db_connections", &BoardSettings::dbConnections, 1, 1000},
    {"db_retry_ms", &BoardSettings::dbRetryMs, 10, 600000},
};

// Only a to z change, so the underscore stays: lease_seconds gives TRISHOT_SCORES_LEASE_SECONDS.
std::string EnvironmentName(const char* key) {
    std::string name = "TRISHOT_SCORES_";
    for (const char* c = key; *c != '\0'; ++c)
        name += static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
    return name;
}

bool SetNumber(const NumberSetting& setting, const std::string& text, const std::string& where,
               BoardSettings& settings, std::string& error) {
    std::int64_t value = 0;
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that doesn't fit, so the end test refuses "10s".
    // Empty text, a leading space or plus sign, and a number too large for 64 bits are refused
    // too, and the field keeps its old value.
    if (problem != std::errc() || end != text.data() + text.size() || value < setting.min ||
        value > setting.max) {
        error = where + ": " + setting.key + " = \"" + text + "\" is not a whole number from " +
                std::to_string(setting.min) + " to " + std::to_string(setting.max);
        return false;
    }
    settings.*setting.field = value;
    return true;
}

}  // namespace

std::optional<BoardSettings> LoadBoardSettings(
    const std::string& path, const std::function<const char*(const char*)>& environment,
    std::string& error) {
    BoardSettings settings;
    CSimpleIniA ini;
    // An empty path skips the file, leaving ini empty so that later lookups find nothing in it. A
    // path that is given must load.
    if (!path.empty() && ini.LoadFile(path.c_str()) < 0) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    const auto read = [&](const char* key, std::string& value, std::string& where) {
        // A variable that is set wins even when empty: it can clear a db given in the file, but
        // for a number it is an error.
        if (const char* env = environment(EnvironmentName(key).c_str())) {
            value = env;
            where = EnvironmentName(key);
            return true;
        }
        if (const char* text = ini.GetValue("board", key, nullptr)) {
            value = text;
            where = path;
            return true;
        }
        return false;
    };
    std::string value;
    std::string where;
    for (const NumberSetting& setting : kNumbers) {
        if (read(setting.key, value, where) && !SetNumber(setting, value, where, settings, error))
            return std::nullopt;
    }
    if (read("admin_token", value, where)) settings.adminToken = value;
    if (read("db", value, where)) settings.db = value;
    // An empty token passes, since it means that there is none; one of 15 characters is refused.
    if (!settings.adminToken.empty() && settings.adminToken.size() < 16) {
        error = where + ": admin_token is shorter than 16 characters";
        return std::nullopt;
    }
    return settings;
}
