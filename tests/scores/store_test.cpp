// The store over a real file (SQLite), or a real server (PostgreSQL, in the
// second run of these tests): what the API and the verifiers rely on.
#include <gtest/gtest.h>

#include "board_process.h"
#include "scores/store/rank_cursor.h"
#include "scores/store/run_store.h"

namespace {

// The fill sets the replay and its file hash, the name only the key hash. Two runs with the same
// fill are therefore the same file to the store whatever their names, and the key of a run named
// "a" is "key-a".
NewRun ARun(const std::string& name, char fill) {
    NewRun run;
    run.name = name;
    run.replay = std::vector<std::uint8_t>(8, static_cast<std::uint8_t>(fill));
    run.fileHash = std::string(64, fill);
    run.keyHash = std::string("key-").append(name);
    run.submittedAt = 1700000000;
    return run;
}

Verdict Verified(std::int64_t score) {
    Verdict verdict;
    verdict.status = RunStatus::kVerified;
    verdict.score = score;
    verdict.stage = 2;
    verdict.iterations = 100;
    return verdict;
}

}  // namespace

TEST(SqliteStore, KeepsRunsAndTheirSchemaAcrossReopening) {
    const std::string dir = FreshStore("store-reopen");
    std::int64_t id = 0;
    {
        // The inner block closes this store before the next one opens, so what is read later comes
        // from the database and not from memory.
        auto store = OpenStoreAt(dir);
        EXPECT_EQ(store->SchemaVersion(), kRunStoreSchemaVersion);
        const SubmitResult first = store->Submit(ARun("a", 'a'));
        EXPECT_FALSE(first.duplicate);
        id = first.id;
        const SubmitResult again = store->Submit(ARun("b", 'a'));
        EXPECT_TRUE(again.duplicate);
        EXPECT_EQ(again.id, id);
    }
    auto store = OpenStoreAt(dir);
    const auto run = store->Get(id);
    ASSERT_TRUE(run);
    // The second submit of the same file, under the name "b", gave back the first id and did not
    // rename the run.
    EXPECT_EQ(run->name, "a");
    EXPECT_EQ(run->status, RunStatus::kQueued);
    EXPECT_EQ(store->Replay(id), ARun("a", 'a').replay);
    EXPECT_FALSE(store->Get(id + 1));
}

TEST(SqliteStore, RanksOnlyVerifiedRunsAndPagesWithoutGapsOrRepeats) {
    auto store = OpenStoreAt(FreshStore("store-rank"));
    const std::int64_t scores[] = {500, 900, 500, 100, 700};
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(store
                          ->Submit(ARun(std::string(1, 'r').append(std::to_string(i)),
                                        static_cast<char>('a' + i)))
                          .id);
        // Each run is claimed and finished before the next is submitted. It is the only one
        // queued, so this claim is surely its own and gets its score.
        auto claim = store->ClaimNext("w", 10, 60);
        ASSERT_TRUE(claim);
        ASSERT_TRUE(store->Finish(*claim, Verified(scores[i]), 11));
    }
    // One refused and one queued: never ranked.
    store->Submit(ARun("refused", 'x'));
    auto claim = store->ClaimNext("w", 10, 60);
    Verdict refused;
    refused.reason = "diverged at iteration 3";
    ASSERT_TRUE(store->Finish(*claim, refused, 11));
    store->Submit(ARun("queued", 'y'));

    std::vector<std::int64_t> seen;
    // An empty cursor asks for the first page.
    std::string after;
    // Five runs in pages of two take three pages (2, 2, 1), and the last has no next cursor. The
    // bound of five ends the loop even if the cursors never did.
    for (int page = 0; page < 5; ++page) {
        const RankedPage ranked = store->Ranked(2, after);
        for (const StoredRun& run : ranked.runs) seen.push_back(run.id);
        if (!ranked.next) break;
        after = *ranked.next;
    }
    // Equal scores in the order they came.
    EXPECT_EQ(seen, (std::vector<std::int64_t>{ids[1], ids[4], ids[0], ids[2], ids[3]}));
    EXPECT_THROW(store->Ranked(2, "not a cursor"), std::invalid_argument);
    // Only the run submitted last still waits; the refused one has left the queue.
    EXPECT_EQ(store->Queued(10).size(), 1u);
}

TEST(SqliteStore, AClaimIsOneWorkersUntilItsLeaseRunsOut) {
    auto store = OpenStoreAt(FreshStore("store-lease"));
    const std::int64_t id = store->Submit(ARun("a", 'a')).id;
    // Claimed at 100 with a lease of 60, so the lease ends at 160: a claim at 159 gets nothing,
    // one at 160 gets the run and raises its attempts to 2.
    auto mine = store->ClaimNext("first", 100, 60);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->runId, id);
    EXPECT_EQ(mine->attempts, 1);
    // Held: nobody else gets it before the lease runs out.
    EXPECT_FALSE(store->ClaimNext("second", 159, 60));
    auto theirs = store->ClaimNext("second", 160, 60);
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->attempts, 2);
    // The first worker's late verdict is not written; the holder's is, once.
    EXPECT_FALSE(store->Finish(*mine, Verified(10), 161));
    EXPECT_FALSE(store->Release(*mine));
    EXPECT_TRUE(store->Finish(*theirs, Verified(20), 162));
    // The first verdict ended the claim, so the same claim cannot write again and the score stays
    // 20.
    EXPECT_FALSE(store->Finish(*theirs, Verified(30), 163));
    EXPECT_EQ(store->Get(id)->score, 20);
    // Long after any lease there is still nothing to claim, since a run with a verdict does not
    // return to the queue.
    EXPECT_FALSE(store->ClaimNext("third", 1000, 60));
}

TEST(SqliteStore, ReleasedAndOrphanedClaimsAreClaimableAtOnce) {
    auto store = OpenStoreAt(FreshStore("store-release"));
    store->Submit(ARun("a", 'a'));
    store->Submit(ARun("b", 'b'));
    auto first = store->ClaimNext("w", 100, 600);
    auto second = store->ClaimNext("w", 100, 600);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(store->Release(*first));
    // The leases run until 700, so a claim at 101 can only succeed because the first was given
    // back.
    auto again = store->ClaimNext("w2", 101, 600);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->runId, first->runId);
    // Two claims are open here: the second and the one just taken again by "w2".
    EXPECT_EQ(store->ReleaseAllClaims(), 2);
    EXPECT_TRUE(store->ClaimNext("w3", 102, 600));
}

TEST(SqliteStore, DeletesOnlyWithTheRunsKey) {
    auto store = OpenStoreAt(FreshStore("store-delete"));
    const std::int64_t id = store->Submit(ARun("a", 'a')).id;
    EXPECT_EQ(store->Delete(id, "key-b"), DeleteResult::kWrongKey);
    EXPECT_EQ(store->Delete(id + 1, "key-a"), DeleteResult::kNotFound);
    EXPECT_EQ(store->Delete(id, "key-a"), DeleteResult::kDeleted);
    EXPECT_FALSE(store->Get(id));
    // Deleting without a key also reports whether there was a run, and this one is already gone.
    EXPECT_FALSE(store->DeleteAny(id));
}

TEST(RankCursor, ReadsOnlyWhatItWrites) {
    // A cursor is the score, a dot and the id of a run.
    EXPECT_EQ(EncodeRankCursor({820, 7}), "820.7");
    const auto back = DecodeRankCursor("820.7");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->score, 820);
    EXPECT_EQ(back->id, 7);
    // Both parts must be plain digits that fit 64 bits, without sign, space or exponent, and an id
    // of 0 is refused. The last case overflows the score.
    for (const char* bad : {"", ".", "1.", ".1", "1.0", "-1.2", "1.2.3", "1.2x", " 1.2", "1e3.2",
                            "99999999999999999999.1"}) {
        EXPECT_FALSE(DecodeRankCursor(bad)) << bad;
    }
}
