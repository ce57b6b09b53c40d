/*
 * Names, finds and prunes the files that runs are recorded into. The file name is the only record
 * used here: start time, score, practice mark and copy number are written into it and read back by
 * a pattern, so no file is opened. Writing and reading must stay in step, since rotation neither
 * counts nor removes a name the pattern misses.
 */
#include "app/replay_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <system_error>

#include "kit/sys/user_folders.h"
#include "kit/sys/utf8_path.h"

namespace fs = std::filesystem;

namespace {

struct ReplayName {
    std::string path;
    std::string startedAt;  // as written in the name: sorts by time
    // 1 stands for a name without a copy number, as numbering starts at "-2".
    std::uint64_t copy = 1;
    std::int64_t score = 0;
    bool practice = false;
};

bool Newer(const ReplayName& a, const ReplayName& b) {
    if (a.startedAt != b.startedAt) return a.startedAt > b.startedAt;
    // Compared as numbers, because as text "-10" would come before "-2".
    return a.copy > b.copy;
}

std::vector<ReplayName> ListReplays(const std::string& folder) {
    static const std::regex pattern(
        R"(trishot_(\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2})_score-(\d{1,15})(_practice)?(?:_cut)?(?:-(\d{1,6}))?\.tsreplay)");
    std::vector<ReplayName> found;
    std::error_code error;
    // A folder that cannot be opened gives an end iterator, so the list is empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(Utf8Path(folder), error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::string name = Utf8String(entry.path().filename());
        std::smatch match;
        if (!std::regex_match(name, match, pattern)) continue;
        ReplayName replay;
        replay.path = Utf8String(entry.path());
        replay.startedAt = match[1];
        // The pattern allows at most 15 digits, which fit in 64 bits, so the conversion cannot
        // overflow.
        replay.score = std::stoll(match[2]);
        replay.practice = match[3].matched;
        if (match[4].matched) replay.copy = std::stoull(match[4]);
        found.push_back(replay);
    }
    return found;
}

}  // namespace

std::string DefaultReplayFolder() {
    const std::string folder = UserDataFolder();
    // Without this, the result would be the relative path "replays" in the working directory.
    if (folder.empty()) return "";
    return Utf8String(Utf8Path(folder) / "replays");
}

namespace {

// The local start time as names write it: sorting the text sorts the times.
std::string StartText(std::time_t startedAt) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &startedAt);
#else
    localtime_r(&startedAt, &local);
#endif
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d_%H-%M-%S", &local);
    return when;
}

}  // namespace

std::string ReplayFileName(std::time_t startedAt, std::int64_t bestScore,
                           const std::string& suffix) {
    // A negative score is written as 0, since its minus sign would not match the digits
    // ListReplays looks for.
    return "trishot_" + StartText(startedAt) + "_score-" +
           std::to_string(std::max<std::int64_t>(bestScore, 0)) + suffix + kReplayExtension;
}

namespace {

// `stem` + extension in `folder`, or with "-2", "-3"... before the extension
// while `taken` says the name is taken.
fs::path FreeName(const std::string& folder, const std::string& stem, const std::string& extension,
                  const std::function<bool(const fs::path&)>& taken) {
    fs::path path = Utf8Path(folder) / (stem + extension);
    for (int copy = 2; taken(path) && copy < 1000; ++copy) {
        path = Utf8Path(folder) / (stem + "-" + std::to_string(copy) + extension);
    }
    return path;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

}  // namespace

std::string FreeReplayPath(const std::string& folder, std::time_t startedAt, std::int64_t bestScore,
                           const std::string& suffix) {
    const std::string name = ReplayFileName(startedAt, bestScore, suffix);
    // sizeof counts the closing null, hence the 1: the nine characters of ".tsreplay" come off, so
    // a copy number lands before the extension.
    const std::string stem = name.substr(0, name.size() - (sizeof kReplayExtension - 1));
    return Utf8String(FreeName(folder, stem, kReplayExtension, Exists));
}

std::string FreePartPath(const std::string& folder, std::time_t startedAt) {
    const std::string extension = std::string(kReplayExtension) + kPartExtension;
    return Utf8String(FreeName(folder, "trishot_" + StartText(startedAt), extension, Exists));
}

std::vector<std::string> ListPartFiles(const std::string& folder) {
    static const std::regex pattern(
        R"(trishot_\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}(?:-\d{1,6})?\.tsreplay\.part)");
    std::vector<std::string> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(Utf8Path(folder), error)) {
        if (!entry.is_regular_file(error)) continue;
        if (std::regex_match(Utf8String(entry.path().filename()), pattern))
            found.push_back(Utf8String(entry.path()));
    }
    // A directory lists its files in no set order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// With `keep` 2 and scores 100, 200, 900, 900, 50 from newest to oldest, the third file is the
// best and the last two go, so three remain.
std::vector<std::string> RotateReplayFolder(const std::string& folder, std::size_t keep,
                                            std::string& error) {
    std::vector<ReplayName> replays = ListReplays(folder);
    std::sort(replays.begin(), replays.end(), Newer);
    std::vector<std::string> removed;
    if (replays.size() <= keep) return removed;
    // The best score, the newest file among equals (the list is newest first).
    std::size_t best = replays.size();
    for (std::size_t i = 0; i < replays.size(); ++i) {
        if (replays[i].practice) continue;
        // An index of replays.size() means no best found yet. It stays so when all are practice
        // runs, and then nothing beyond `keep` is spared.
        if (best == replays.size() || replays[i].score > replays[best].score) best = i;
    }
    for (std::size_t i = keep; i < replays.size(); ++i) {
        if (i == best) continue;
        std::error_code failure;
        if (fs::remove(Utf8Path(replays[i].path), failure)) {
            removed.push_back(replays[i].path);
        } else if (failure && error.empty()) {
            // A file already gone makes remove return false with no error, so it is not reported;
            // of the real failures the first is kept.
            error = "cannot remove " + replays[i].path + ": " + failure.message();
        }
    }
    return removed;
}
