// The board's page (GET /): server-made HTML that works without JavaScript. The server fills
// these plain rows from its store; the page only lays them out, escaping every text it shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A verified run in the ranked table.
struct RankedRow {
    std::int64_t place = 0;  // 0: not known (a later page of the ranking)
    std::int64_t id = 0;
    std::string name;
    std::int64_t score = 0;
    int stage = 0;  // the furthest reached: stages 1 to 3, 4 for the game cleared
    std::int64_t durationMs = 0;
    std::int64_t submittedAt = 0;  // seconds since 1970
    bool practice = false;
};

// A run still being checked, or one refused (with its reason), shown apart from the ranking.
struct WaitingRow {
    std::int64_t id = 0;
    std::string name;
    std::int64_t submittedAt = 0;
    std::string status;  // queued, checking
};
struct RefusedRow {
    std::int64_t id = 0;
    std::string name;
    std::int64_t submittedAt = 0;
    std::string reason;
};

// The answer to the upload form, shown above the board.
struct PageNotice {
    bool error = false;
    std::string text;
};

struct BoardPage {
    std::vector<RankedRow> ranked;  // in order, first place first
    std::vector<WaitingRow> waiting;
    std::vector<RefusedRow> refused;  // the latest few
    // The cursor of the page after this one (GET /?after=CURSOR), when there is more.
    std::optional<std::string> nextCursor;
    std::optional<PageNotice> notice;
    bool canWatch = false;    // the browser build is served under /play/ (--web)
    std::string gameVersion;  // the version the board plays
};

// The form's field names and where it posts (the server's multipart handler reads these).
inline constexpr char kUploadPath[] = "/upload";
inline constexpr char kUploadFileField[] = "replay";
inline constexpr char kUploadNameField[] = "name";

// Where a run's file is downloaded, and the browser build's address that watches it.
std::string ReplayPath(std::int64_t id);
std::string WatchPath(std::int64_t id);

// The stage column's words.
std::string StageWords(int stage);

std::string RenderBoardPage(const BoardPage& page);
