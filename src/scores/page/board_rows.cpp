/*
 * Copies the store's runs into the page's plain rows, checking each run's status again so that it
 * lands only in the table it belongs to.
 */
#include "scores/page/board_rows.h"

BoardPage BoardPageFromStore(const RankedPage& ranked, std::int64_t firstPlace,
                             const std::vector<StoredRun>& waiting,
                             const std::vector<StoredRun>& refused) {
    BoardPage page;
    std::int64_t place = firstPlace;
    for (const StoredRun& run : ranked.runs) {
        if (run.status != RunStatus::kVerified) continue;
        // The place moves on only for a run that is shown: from firstPlace 51, an unverified run
        // between two verified ones leaves them at 51 and 52.
        page.ranked.push_back({place++, run.id, run.name, run.score, run.stage, run.durationMs,
                               run.submittedAt, run.practice});
    }
    for (const StoredRun& run : waiting) {
        if (run.status == RunStatus::kQueued)
            page.waiting.push_back({run.id, run.name, run.submittedAt, "queued"});
    }
    for (const StoredRun& run : refused) {
        if (run.status == RunStatus::kRefused)
            page.refused.push_back({run.id, run.name, run.submittedAt, run.reason});
    }
    page.nextCursor = ranked.next;
    return page;
}
