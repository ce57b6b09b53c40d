/*
 * Picks the replay to practise from and turns it into menu text. Files with the replay extension
 * are decoded first, practice runs are dropped, the rest are sorted by best score, and only then
 * does the costly survey run, one candidate at a time until one passes. Files that fail to decode
 * or to survey leave a line in the skipped list, which the menu note quotes from.
 */
#include "app/practice_source.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/replay_folder.h"
#include "kit/journal/replay_file.h"
#include "kit/sys/utf8_path.h"

namespace fs = std::filesystem;

namespace {

struct Candidate {
    std::string path;
    std::string name;
    JournalHeader header;
    Journal replay;
};

}  // namespace

PracticeSource FindPracticeSource(const std::string& folder, const std::string& gameVersion,
                                  const SceneSurvey& survey) {
    PracticeSource source;
    std::vector<Candidate> candidates;
    std::error_code failure;
    for (const fs::directory_entry& entry : fs::directory_iterator(Utf8Path(folder), failure)) {
        const std::string name = Utf8String(entry.path().filename());
        if (!entry.is_regular_file(failure) ||
            Utf8String(entry.path().extension()) != kReplayExtension)
            continue;
        DecodedReplay decoded = LoadReplay(Utf8String(entry.path()), gameVersion);
        if (decoded.error) {
            source.skipped.push_back(name + ": " + decoded.error->message);
            continue;
        }
        if (decoded.journal->header.practice) continue;
        // Copied before the journal is moved into the candidate, so that sorting reads a header of
        // its own.
        const JournalHeader header = decoded.journal->header;
        candidates.push_back({Utf8String(entry.path()), name, header, std::move(*decoded.journal)});
    }
    // Best first; the newer of equals.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.header.bestScore != b.header.bestScore)
            return a.header.bestScore > b.header.bestScore;
        // Among names that carry the start time, the larger text is the later run, so it comes
        // first.
        return a.name > b.name;
    });
    for (Candidate& candidate : candidates) {
        std::vector<PracticeScene> scenes;
        std::string why;
        if (!survey(candidate.replay, scenes, why)) {
            source.skipped.push_back(candidate.name + ": " + why);
            continue;
        }
        source.path = candidate.path;
        source.replay = std::move(candidate.replay);
        source.scenes = std::move(scenes);
        break;
    }
    return source;
}

std::string PracticeTime(std::uint64_t iteration) {
    // Iteration 3725 is 62 whole seconds, shown as "1:02". Minutes are not folded into hours, so
    // an hour reads "60:00".
    const std::uint64_t seconds = iteration / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    return text;
}

void ShowPractice(const PracticeSource& source, MenuValues& values) {
    values.practiceScenes.clear();
    std::string note;
    // With two files skipped, the note gives the first one's reason, then "1 more cannot be
    // played; ", then "the next best: " and the file name.
    if (!source.skipped.empty()) note = source.skipped.front() + "; ";
    if (source.skipped.size() > 1)
        note += std::to_string(source.skipped.size() - 1) + " more cannot be played; ";
    if (source.path.empty()) {
        values.practiceNote = note + "no replay yet";
        return;
    }
    values.practiceNote = note + (note.empty() ? "from " : "the next best: ") +
                          Utf8String(Utf8Path(source.path).filename());
    for (const PracticeScene& scene : source.scenes)
        values.practiceScenes.push_back({scene.name, PracticeTime(scene.iteration)});
}
