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
    admin.Exec(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1 "
        "AND pid <> pg_backend_pid()",
        {PgParam::Text(db_->Name())});
    EXPECT_TRUE(store->Get(1).has_value());
    EXPECT_FALSE(store->Submit(SomeRun(2)).duplicate);
}

TEST_F(PgStore, AWriteWhoseConnectionBrokeIsNotSentAgain) {
    PgConnection c(db_->Url());
    c.Exec("CREATE TABLE t (n integer)");
    // The statement ends its own connection while it runs: whether it was
    // committed is unknown to the caller, so it must hear "unavailable".
    EXPECT_THROW(c.Exec("INSERT INTO t SELECT 1 FROM pg_terminate_backend(pg_backend_pid())"),
                 StoreUnavailable);
    EXPECT_EQ(c.Exec("SELECT count(*) FROM t", {}, true).Int(0, 0), 0);
}

}  // namespace
