/*
 * Accepts a name by its length, then by comparing each character with ASCII ranges, so the locale
 * plays no part.
 */
#include "scores/api/run_names.h"

#include <algorithm>

namespace {

bool Allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_' || c == '.';
}

}  // namespace

bool IsValidRunName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxRunNameLength &&
           std::all_of(name.begin(), name.end(), Allowed);
}
