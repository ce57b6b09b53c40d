/*
 * Checks how lists read from the store become the rows of a page: places are counted on from a
 * given first one, fields are carried over, and a run is dropped from a list its status does not
 * fit. The stored runs are built in memory, so no database is needed.
 */
#include <gtest/gtest.h>

#include "scores/page/board_rows.h"

namespace {

// Name and date follow from the id, only run 2 is a practice run, and only a refused run has a
// reason. A row mixed up with another therefore shows in its fields.
StoredRun Stored(std::int64_t id, RunStatus status, std::int64_t score = 0) {
    StoredRun run;
    run.id = id;
    run.name = "run " + std::to_string(id);
    run.status = status;
    run.score = score;
    run.stage = 2;
    run.durationMs = 5'000;
    run.submittedAt = 100 + id;
    run.practice = id == 2;
    run.reason = status == RunStatus::kRefused ? "it diverged at iteration 9" : "";
    return run;
}

}  // namespace

TEST(BoardRows, PlacesFollowTheStoresOrderFromTheFirstPlaceGiven) {
    RankedPage ranked;
    ranked.runs = {Stored(5, RunStatus::kVerified, 900), Stored(2, RunStatus::kVerified, 400),
                   Stored(9, RunStatus::kVerified, 400)};
    ranked.next = "cursor";
    const BoardPage page = BoardPageFromStore(ranked, 11, {}, {});
    ASSERT_EQ(page.ranked.size(), 3u);
    const std::int64_t ids[] = {5, 2, 9};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(page.ranked[i].id, ids[i]);
        // Counting starts at 11, as on a later page: 11, 12, 13. Runs 2 and 9 have equal scores
        // and still get places of their own.
        EXPECT_EQ(page.ranked[i].place, static_cast<std::int64_t>(11 + i));
        EXPECT_EQ(page.ranked[i].name, "run " + std::to_string(ids[i]));
        EXPECT_EQ(page.ranked[i].stage, 2);
        EXPECT_EQ(page.ranked[i].durationMs, 5'000);
        EXPECT_EQ(page.ranked[i].submittedAt, 100 + ids[i]);
    }
    EXPECT_EQ(page.ranked[0].score, 900);
    EXPECT_TRUE(page.ranked[1].practice);
    EXPECT_FALSE(page.ranked[2].practice);
    EXPECT_EQ(page.nextCursor, "cursor");
}

// A run whose status changed between two reads is shown only where it belongs.
TEST(BoardRows, EachRunOnlyWhereItsStatusBelongs) {
    RankedPage ranked;
    // Run 2 stands in the ranking but is already refused, and it must appear neither here nor
    // among the refused, where the store did not list it.
    ranked.runs = {Stored(1, RunStatus::kVerified), Stored(2, RunStatus::kRefused)};
    const BoardPage page = BoardPageFromStore(
        ranked, 1, {Stored(3, RunStatus::kQueued), Stored(4, RunStatus::kVerified)},
        {Stored(6, RunStatus::kRefused), Stored(7, RunStatus::kQueued)});
    ASSERT_EQ(page.ranked.size(), 1u);
    EXPECT_EQ(page.ranked[0].id, 1);
    ASSERT_EQ(page.waiting.size(), 1u);
    EXPECT_EQ(page.waiting[0].id, 3);
    EXPECT_EQ(page.waiting[0].status, "queued");
    ASSERT_EQ(page.refused.size(), 1u);
    EXPECT_EQ(page.refused[0].id, 6);
    EXPECT_EQ(page.refused[0].reason, "it diverged at iteration 9");
    EXPECT_FALSE(page.nextCursor);
}
