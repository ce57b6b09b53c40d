// A verdict as the one JSON line a verifier worker answers with.
#pragma once

#include <optional>
#include <string>

#include "scores/store/run_store.h"

std::string VerdictToJson(const Verdict& verdict);
// None when the line is not a verdict.
std::optional<Verdict> VerdictFromJson(const std::string& line);
