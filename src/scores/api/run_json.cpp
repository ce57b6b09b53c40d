/*
 * Turns a stored run into the API's JSON, whose fields depend on the status: a refused run has its
 * reason, a verified one its results. Dates come from integer arithmetic alone.
 */
#include "scores/api/run_json.h"

#include <cstdio>

std::string UtcTimestamp(std::int64_t seconds) {
    // Days to a civil date (Howard Hinnant's algorithm), without the C library's static state.
    std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    // The days were rounded down, not towards zero, so this stays within 0 to 86399 before 1970
    // too: -1 is day -1, second 86399.
    const std::int64_t secondOfDay = seconds - days * 86400;
    // Days now count from 1 March of year 0. With years starting in March, the leap day falls at
    // the end.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0. For 1970-01-01, dayOfYear is 306, so mp is 10, the day 1 and
    // the month 1.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February still belong to the March-based year before, hence the added one: 369 +
    // 4 * 400 + 1 = 1970.
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(year), static_cast<long long>(month),
                  static_cast<long long>(day), static_cast<long long>(secondOfDay / 3600),
                  static_cast<long long>(secondOfDay / 60 % 60),
                  static_cast<long long>(secondOfDay % 60));
    return text;
}

const char* RunStatusName(RunStatus status) {
    switch (status) {
        case RunStatus::kVerified:
            return "verified";
        case RunStatus::kRefused:
            return "refused";
        case RunStatus::kQueued:
            break;
    }
    return "queued";
}

nlohmann::json RunToJson(const StoredRun& run) {
    nlohmann::json json = {
        {"id", run.id},
        {"name", run.name},
        {"status", RunStatusName(run.status)},
        {"submitted_at", UtcTimestamp(run.submittedAt)},
    };
    if (run.status == RunStatus::kRefused) json["reason"] = run.reason;
    if (run.status == RunStatus::kVerified) {
        json["score"] = run.score;
        json["stage"] = run.stage;
        json["iterations"] = run.iterations;
        json["duration_ms"] = run.durationMs;
    }
    if (!run.gameVersion.empty()) json["game_version"] = run.gameVersion;
    if (run.practice) json["practice"] = true;
    return json;
}
