/*
 * Writes a verdict as JSON and reads it back under the same key names, so a key changed on one
 * side must change on the other.
 */
#include "scores/verify/verdict_json.h"

#include <nlohmann/json.hpp>

std::string VerdictToJson(const Verdict& verdict) {
    const nlohmann::json json = {
        {"status", verdict.status == RunStatus::kVerified ? "verified" : "refused"},
        {"reason", verdict.reason},
        {"score", verdict.score},
        {"stage", verdict.stage},
        {"iterations", verdict.iterations},
        {"duration_ms", verdict.durationMs},
        {"game_version", verdict.gameVersion},
        {"practice", verdict.practice},
    };
    // Indent -1 keeps it all on one line, with line breaks in strings escaped. Invalid UTF-8 is
    // replaced, where the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Each key is required: at throws on a missing one and get on a wrong type, and both end as none.
// Unknown extra keys are ignored.
std::optional<Verdict> VerdictFromJson(const std::string& line) {
    try {
        const nlohmann::json json = nlohmann::json::parse(line);
        Verdict verdict;
        const std::string status = json.at("status").get<std::string>();
        if (status != "verified" && status != "refused") return std::nullopt;
        verdict.status = status == "verified" ? RunStatus::kVerified : RunStatus::kRefused;
        verdict.reason = json.at("reason").get<std::string>();
        verdict.score = json.at("score").get<std::int64_t>();
        verdict.stage = json.at("stage").get<std::int32_t>();
        verdict.iterations = json.at("iterations").get<std::uint64_t>();
        verdict.durationMs = json.at("duration_ms").get<std::int64_t>();
        verdict.gameVersion = json.at("game_version").get<std::string>();
        verdict.practice = json.at("practice").get<bool>();
        return verdict;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}
