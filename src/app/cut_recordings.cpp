/*
 * Reads each idle part file whole into memory, recovers a journal from it and saves that as a
 * replay. A failed read or save is logged and ends the work on that part alone, so the loop goes
 * on to the next.
 */
#include "app/cut_recordings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "app/replay_folder.h"
#include "kit/journal/recording_part.h"
#include "kit/sys/part_file.h"
#include "kit/sys/utf8_path.h"

namespace fs = std::filesystem;

namespace {

void FinishOne(const std::string& folder, const std::string& part, std::ostream& log) {
    std::vector<std::uint8_t> bytes;
    {
        // Closed before the part is removed: Windows cannot remove an open file.
        std::ifstream in(Utf8Path(part), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A failed open sets failbit and leaves `bytes` empty. Without this return the empty
        // buffer would go on to RecoverPart, and a part that yields no journal is deleted.
        if (!in.eof() && in.fail()) {
            log << "trishot: warning: cannot read the cut recording " << part << "\n";
            return;
        }
    }
    const RecoveredPart recovered = RecoverPart(bytes);
    // Taking an error_code keeps a failed removal from throwing, so the remaining parts still get
    // their turn.
    std::error_code ignored;
    if (!recovered.journal) {
        fs::remove(Utf8Path(part), ignored);
        log << "trishot: removed " << part
            << ", left by a run that died: " << recovered.stoppedBecause << "\n";
        return;
    }
    const JournalHeader& h = recovered.journal->header;
    // Named by the dead run's own start time and score, not by the present moment.
    const std::string path =
        FreeReplayPath(folder, static_cast<std::time_t>(h.startedAt), h.bestScore,
                       std::string(h.practice ? kPracticeSuffix : "") + kCutSuffix);
    std::string why;
    if (!SaveReplay(path, *recovered.journal, why)) {
        log << "trishot: warning: cannot write the cut replay " << path << ": " << why << "; "
            << part << " is kept\n";
        return;
    }
    // Removed only after SaveReplay succeeds, so a failed save cannot lose the recording.
    fs::remove(Utf8Path(part), ignored);
    log << "trishot: a run that died left its recording; its replay up to iteration "
        << h.iterations << " is " << path
        << (recovered.stoppedBecause.empty() ? "" : " (" + recovered.stoppedBecause + ")") << "\n";
}

}  // namespace

void FinishCutRecordings(const std::string& folder, std::ostream& log) {
    for (const std::string& part : ListPartFiles(folder)) {
        if (PartFileInUse(part)) continue;  // a live run's
        FinishOne(folder, part, log);
    }
}
