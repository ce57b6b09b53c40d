/*
 * Prints one table row for each replay it can decode in a folder. ListScores filters the directory
 * entries by extension, keeps the header and name of each decoded file, sorts them and formats
 * fixed-width columns with the helpers above it. A file that fails to decode is reported and
 * passed over, so it does not cost the player the rest of the table. Both ways out return
 * kNormalEnd, even when the folder could not be read.
 */
#include "app/score_list.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/replay_folder.h"
#include "frame/game_frame.h"
#include "kit/journal/replay_file.h"
#include "kit/sys/utf8_path.h"

namespace fs = std::filesystem;

namespace {

// Only the header is kept, so each decoded journal is freed before the next file is loaded.
struct Row {
    JournalHeader header;
    std::string file;
};

// The scene a run ended in, in words.
const char* SceneName(int state) {
    static const struct {
        int state;
        const char* name;
    } kNames[] = {
        {kStateTitle, "title"},        {kStateStage1, "stage 1"},
        {kStateGameOver, "game over"}, {kStateGameClear, "game clear"},
        {kStateStage2, "stage 2"},     {kStateStageClear, "stage clear"},
        {kStatePrologue, "prologue"},  {kStateStage3, "stage 3"},
    };
    for (const auto& entry : kNames)
        if (entry.state == state) return entry.name;
    // A state outside the table still gets a cell, so the columns stay aligned.
    return "-";
}

// The time is in the machine's own time zone. The text is 16 characters long, the width of the
// date column.
std::string Date(std::int64_t startedAt) {
    const std::time_t when = static_cast<std::time_t>(startedAt);
    std::tm local{};
#ifdef _WIN32
    // The two platforms take these arguments in opposite order.
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// Minutes and seconds of game time (a window run's iterations are 60 a second).
std::string Length(const JournalHeader& h) {
    // A header without a refresh rate counts as 60, which also avoids dividing by zero. 5400
    // iterations then make 90 seconds, shown as 1:30.
    const std::uint64_t hz = h.refreshHz > 0 ? h.refreshHz : 60;
    const std::uint64_t seconds = h.iterations / hz;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    return text;
}

}  // namespace

ExitStatus ListScores(const std::string& folder, const std::string& gameVersion, std::ostream& out,
                      std::ostream& err) {
    std::vector<Row> rows;
    std::error_code failure;
    for (const fs::directory_entry& entry : fs::directory_iterator(Utf8Path(folder), failure)) {
        const std::string name = Utf8String(entry.path().filename());
        // `sizeof` counts the closing null, so a name needs at least one character before the
        // extension. This test must come first: it keeps the start position in the comparison from
        // going below zero.
        if (!entry.is_regular_file(failure) || name.size() < sizeof kReplayExtension ||
            name.compare(name.size() - (sizeof kReplayExtension - 1), std::string::npos,
                         kReplayExtension) != 0)
            continue;
        DecodedReplay decoded = LoadReplay(Utf8String(entry.path()), gameVersion);
        if (decoded.error) {
            err << "trishot: skipped " << name << ": " << decoded.error->message << '\n';
            continue;
        }
        rows.push_back({decoded.journal->header, name});
    }
    // A folder that does not exist yet is no error; it gets the "No replays yet" line.
    if (failure && failure != std::errc::no_such_file_or_directory && rows.empty()) {
        err << "trishot: cannot read the replay folder " << folder << ": " << failure.message()
            << '\n';
    }
    // Best first; among equals the newer one.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.header.bestScore != b.header.bestScore)
            return a.header.bestScore > b.header.bestScore;
        return a.header.startedAt > b.header.startedAt;
    });
    if (rows.empty()) {
        out << "No replays yet in " << folder << '\n';
        return ExitStatus::kNormalEnd;
    }
    char line[512];
    std::snprintf(line, sizeof line, "%8s  %-11s  %-16s  %7s  %-8s  %s\n", "score", "ended in",
                  "date", "length", "", "file");
    out << line;
    for (const Row& row : rows) {
        std::snprintf(line, sizeof line, "%8lld  %-11s  %-16s  %7s  %-8s  %s\n",
                      static_cast<long long>(row.header.bestScore),
                      SceneName(row.header.final.state), Date(row.header.startedAt).c_str(),
                      Length(row.header).c_str(), row.header.practice ? "practice" : "",
                      row.file.c_str());
        out << line;
    }
    return ExitStatus::kNormalEnd;
}
