// The ranked list's cursor: the last row's score and id, as "SCORE.ID". Every
// store orders by score descending, then id ascending, so the next page is the
// rows after that pair. Shared by the stores so a cursor means the same in each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct RankCursor {
    std::int64_t score = 0;
    std::int64_t id = 0;
};

std::string EncodeRankCursor(const RankCursor& cursor);
// None for anything EncodeRankCursor cannot have made.
std::optional<RankCursor> DecodeRankCursor(const std::string& text);
