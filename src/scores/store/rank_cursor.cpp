/*
 * Turns a score and id into the text handed out as a page cursor, and strictly parses it back.
 */
#include "scores/store/rank_cursor.h"

#include <charconv>

std::string EncodeRankCursor(const RankCursor& cursor) {
    return std::to_string(cursor.score) + '.' + std::to_string(cursor.id);
}

std::optional<RankCursor> DecodeRankCursor(const std::string& text) {
    // Two signed 64-bit numbers take at most 20 characters each, plus the dot: 41.
    if (text.size() > 41) return std::nullopt;
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos) return std::nullopt;
    RankCursor cursor;
    const char* end = text.data() + text.size();
    auto [scoreEnd, scoreError] = std::from_chars(text.data(), text.data() + dot, cursor.score);
    auto [idEnd, idError] = std::from_chars(text.data() + dot + 1, end, cursor.id);
    // Both numbers must fill their side entirely: "500.7" passes, while "5x.7" and "5.7.1" stop
    // early and are refused.
    if (scoreError != std::errc() || idError != std::errc() || scoreEnd != text.data() + dot ||
        idEnd != end || cursor.score < 0 || cursor.id < 1)
        return std::nullopt;
    return cursor;
}
