// The page's rows from the store's runs: what GET / shows of a ranked page and of the queue.
#pragma once

#include <cstdint>
#include <vector>

#include "scores/page/board_page.h"
#include "scores/store/run_store.h"

// `firstPlace` is the place of the page's first run (1 on the first page). Runs in `waiting`
// that are no longer queued and runs in `refused` that are not refused are left out.
BoardPage BoardPageFromStore(const RankedPage& ranked, std::int64_t firstPlace,
                             const std::vector<StoredRun>& waiting,
                             const std::vector<StoredRun>& refused);
