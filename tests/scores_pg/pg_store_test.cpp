// The PostgreSQL store's own behaviour, beyond what every store shares: its
// schema's version and upgrade, claims made at the same moment from many
// connections, and a server that restarts under it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <thread>

#include "scores/store/postgres/pg_connection.h"
#include "scores/store/postgres/pg_store.h"
#include "support/postgres_test_db.h"

namespace {

NewRun SomeRun(int n, std::string name = "ace") {
    NewRun run;
    run.name = std::move(name);
    run.replay = {0, 1, 2, 0, 255, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8)};
    run.fileHash = std::to_string(n) + "-hash";
    run.keyHash = std::to_string(n) + "-key";
    run.submittedAt = 1000 + n;
    return run;
}

Verdict Verified(std::int64_t score) {
    Verdict v;
    v.status = RunStatus::kVerified;
    v.score = score;
    v.stage = 3;
    v.iterations = 1234;
    v.durationMs = 20567;
    v.gameVersion = "1.0.0";
    return v;
}

class PgStore : public testing::Test {
  protected:
    void SetUp() override {
        TRISHOT_REQUIRE_POSTGRES_OR_SKIP();
        db_ = std::make_unique<PostgresTestDb>();
    }
    std::unique_ptr<PostgresTestDb> db_;
};

TEST_F(PgStore, CreatesItsSchemaOnceAndKeepsItsVersion) {
    auto first = OpenPostgresStore(db_->Url());
    first->Submit(SomeRun(1));
    auto second = OpenPostgresStore(db_->Url());  // a second front end: nothing redone
    EXPECT_EQ(second->SchemaVersion(), kRunStoreSchemaVersion);
    EXPECT_TRUE(second->Get(1).has_value());
}

TEST_F(PgStore, StartsTogetherWithOthersOnAnEmptyDatabase) {
    std::vector<std::thread> starts;
    std::atomic<int> failed{0};
    for (int i = 0; i < 6; ++i) {
        starts.emplace_back([&] {
            try {
                OpenPostgresStore(db_->Url(), 1);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                ++failed;
            }
        });
    }
    for (auto& t : starts) t.join();
    EXPECT_EQ(failed, 0);
}

TEST_F(PgStore, RefusesADatabaseANewerBuildMade) {
    OpenPostgresStore(db_->Url());
    PgConnection c(db_->Url());
    c.Exec("UPDATE trishot_schema SET version = 99");
    try {
        OpenPostgresStore(db_->Url());
        FAIL() << "opened a newer schema";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("version 99"), std::string::npos) << e.what();
    }
}

TEST_F(PgStore, KeepsTheFileByteForByte) {
    auto store = OpenPostgresStore(db_->Url());
    NewRun run = SomeRun(7);
    run.replay.clear();
    for (int i = 0; i < 70000; ++i) run.replay.push_back(static_cast<std::uint8_t>(i * 31));
    std::int64_t id = store->Submit(run).id;
    EXPECT_EQ(store->Replay(id), run.replay);
    auto claim = store->ClaimNext("w", 10, 60);
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->replay, run.replay);
}

TEST_F(PgStore, ManyWorkersClaimingAtOnceEachTakeADifferentRun) {
    auto store = OpenPostgresStore(db_->Url(), 12);
    for (int i = 0; i < 240; ++i) store->Submit(SomeRun(i));
    std::mutex m;
    std::multiset<std::int64_t> claimed;
    std::vector<std::thread> workers;
    for (int w = 0; w < 12; ++w) {
        workers.emplace_back([&, w] {
            while (auto c = store->ClaimNext(std::to_string(w) + "w", 5000, 600)) {
                {
                    std::lock_guard lock(m);
                    claimed.insert(c->runId);
                }
                EXPECT_TRUE(store->Finish(*c, Verified(c->runId), 5001));
            }
        });
    }
    for (auto& t : workers) t.join();
    EXPECT_EQ(claimed.size(), 240u);
    EXPECT_EQ(std::set<std::int64_t>(claimed.begin(), claimed.end()).size(), 240u);
    EXPECT_TRUE(store->Queued(10).empty());
}

TEST_F(PgStore, ALostConnectionIsOpenedAgainByTheNextCall) {
    auto store = OpenPostgresStore(db_->Url(), 1);
    store->Submit(SomeRun(1));
    // The server ends every connection to the database, as a restart does.
    PgConnection admin(PostgresTestDb::ClusterUrl());
    const std::string others =
        "FROM pg_stat_activity WHERE datname = $1 AND pid <> pg_backend_pid()";
    admin.Exec("SELECT pg_terminate_backend(pid) " + others, {PgParam::Text(db_->Name())});
    // Gone once its server process has said so and closed the socket.
    for (int i = 0; i < 1000; ++i) {
        if (admin.Exec("SELECT count(*) " + others, {PgParam::Text(db_->Name())}).Int(0, 0) == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // It leaves the server's list of processes just before its socket
    // closes; a restart leaves far more time than this.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // A write first: it must not be lost on the dead connection.
    EXPECT_FALSE(store->Submit(SomeRun(2)).duplicate);
    EXPECT_TRUE(store->Get(1).has_value());
}

TEST_F(PgStore, AStatementWhoseConnectionBrokeIsNotSentAgain) {
    PgConnection c(db_->Url());
    c.Exec("CREATE SEQUENCE runs_of_it");
    // The statement ends its own connection while it runs: whether a write
    // was committed is unknown to the caller, so it must hear "unavailable"
    // and the statement must not run twice (a sequence counts its runs, as it
    // is not rolled back).
    EXPECT_THROW(c.Exec("SELECT nextval('runs_of_it'), pg_terminate_backend(pg_backend_pid())"),
                 StoreUnavailable);
    EXPECT_EQ(c.Exec("SELECT last_value FROM runs_of_it", {}, true).Int(0, 0), 1);
}

TEST_F(PgStore, AFaultInTheStatementIsNotTakenForALostServer) {
    PgConnection c(db_->Url());
    try {
        c.Exec("SELECT * FROM no_such_table");
        FAIL() << "ran";
    } catch (const StoreUnavailable& e) {
        FAIL() << "taken for a lost server: " << e.what();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.sqlState, "42P01");
    }
}

TEST_F(PgStore, AClaimPassesOverARunAnotherWorkerIsClaiming) {
    auto store = OpenPostgresStore(db_->Url());
    store->Submit(SomeRun(1));
    store->Submit(SomeRun(2));
    // Another worker's claim, caught in the middle: run 1's row is locked.
    PgConnection other(db_->Url());
    other.Exec("BEGIN");
    other.Exec("SELECT id FROM runs WHERE id = 1 FOR UPDATE");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        other.Exec("ROLLBACK");
    });
    // Waiting on the lock would end with run 1 once it is released.
    auto claim = store->ClaimNext("w", 100, 60);
    release.join();
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->runId, 2);
}

TEST_F(PgStore, PagesOfTheRankingFollowOneAnotherWithTiesInSubmitOrder) {
    auto store = OpenPostgresStore(db_->Url());
    const std::int64_t scores[] = {500, 900, 500, 100, 900, 500, 700};
    for (int i = 0; i < 7; ++i) {
        store->Submit(SomeRun(i));
        auto c = store->ClaimNext("w", 100 + i, 60);
        ASSERT_TRUE(c);
        ASSERT_TRUE(store->Finish(*c, Verified(scores[c->runId - 1]), 100 + i));
    }
    std::vector<std::int64_t> ids;
    std::string after;
    for (int pages = 0; pages < 10; ++pages) {
        RankedPage page = store->Ranked(3, after);
        for (const StoredRun& run : page.runs) ids.push_back(run.id);
        if (!page.next) break;
        after = *page.next;
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 5, 7, 1, 3, 6, 4}));
    EXPECT_THROW(store->Ranked(3, "5.x"), std::invalid_argument);
}

}  // namespace
