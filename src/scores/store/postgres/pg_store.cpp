/*
 * Keeps runs, ranking and verification queue in one table, each change made by a single SQL
 * statement. A run enters as queued in Submit, is marked as held by ClaimNext, and leaves the
 * queue when Finish writes its verdict; Ranked then shows it if verified. The conditions stand in
 * the WHERE clauses, so the rows returned or changed tell a method whether it succeeded. Beyond
 * the connection pool the process holds no state, and Exec's retry argument is chosen per
 * statement by what a second run would do.
 */
#include "scores/store/postgres/pg_store.h"

#include <stdexcept>

#include "scores/store/postgres/pg_pool.h"
#include "scores/store/postgres/pg_queries.h"
#include "scores/store/postgres/pg_schema.h"
#include "scores/store/rank_cursor.h"

namespace {

// These words must stay within the CHECK list of the status column, or Finish's update is rejected
// by the database.
const char* StatusWord(RunStatus s) {
    switch (s) {
        case RunStatus::kQueued:
            return "queued";
        case RunStatus::kVerified:
            return "verified";
        case RunStatus::kRefused:
            return "refused";
    }
    return "refused";
}

RunStatus StatusFromWord(const std::string& word) {
    if (word == "verified") return RunStatus::kVerified;
    if (word == "refused") return RunStatus::kRefused;
    return RunStatus::kQueued;
}

// Columns are read by position, so the order must match TRISHOT_PG_RUN_COLUMNS. The result must be
// in text form: Int parses decimal digits, and a boolean arrives as "t" or "f".
StoredRun RunFromRow(const PgResult& r, int row) {
    StoredRun run;
    run.id = r.Int(row, 0);
    run.name = r.Value(row, 1);
    run.status = StatusFromWord(r.Value(row, 2));
    run.reason = r.Value(row, 3);
    run.score = r.Int(row, 4);
    run.stage = static_cast<std::int32_t>(r.Int(row, 5));
    // Finish casts the other way, so a count of 2^63 or more is stored as a negative bigint and
    // comes back unchanged here.
    run.iterations = static_cast<std::uint64_t>(r.Int(row, 6));
    run.durationMs = r.Int(row, 7);
    run.gameVersion = r.Value(row, 8);
    run.practice = r.Value(row, 9) == "t";
    run.submittedAt = r.Int(row, 10);
    run.verifiedAt = r.Int(row, 11);
    return run;
}

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Each method holds its lease until it returns, so one method must not call another while holding
// it: with a pool of one connection the second Take would wait forever.
class PostgresStore : public RunStore {
  public:
    // The pool connects lazily, so the upgrade is also the first contact with the server; if it
    // throws, no store is made.
    PostgresStore(const std::string& url, int connections) : pool_(url, connections) {
        auto db = pool_.Take();
        UpgradePostgresSchema(*db);
    }

    int SchemaVersion() override {
        auto db = pool_.Take();
        return PostgresSchemaVersion(*db);
    }

    SubmitResult Submit(const NewRun& run) override {
        auto db = pool_.Take();
        // One statement, so it commits or not as a whole. When another upload
        // of the same file commits between this statement's snapshot and its
        // insert, neither part sees a row: the statement runs again.
        for (int tries = 0; tries < 5; ++tries) {
            // The SELECT sees the table as it was before the insert, so a new file gives one row,
            // (new id, false), and a known one gives (first id, true). Not resent after a broken
            // connection: had the first send committed, the second would call a new run a
            // duplicate.
            PgResult r = db->Exec(
                "WITH added AS (INSERT INTO runs (name, replay, file_hash, key_hash, submitted_at) "
                "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (file_hash) DO NOTHING RETURNING id) "
                "SELECT id, false FROM added UNION ALL "
                "SELECT id, true FROM runs WHERE file_hash = $3 LIMIT 1",
                {PgParam::Text(run.name), PgParam::Bytes({run.replay.begin(), run.replay.end()}),
                 PgParam::Text(run.fileHash), PgParam::Text(run.keyHash),
                 PgParam::Int(run.submittedAt)});
            if (r.Rows()) return {r.Int(0, 0), r.Value(0, 1) == "t"};
        }
        throw StoreError("the run's file hash is both taken and not found");
    }

    std::optional<StoredRun> Get(std::int64_t id) override {
        auto db = pool_.Take();
        PgResult r = db->Exec("SELECT " TRISHOT_PG_RUN_COLUMNS " FROM runs WHERE id = $1",
                              {PgParam::Int(id)}, true);
        if (!r.Rows()) return std::nullopt;
        return RunFromRow(r, 0);
    }

    std::optional<std::vector<std::uint8_t>> Replay(std::int64_t id) override {
        auto db = pool_.Take();
        // The last argument asks for a binary result, so the bytea arrives as raw bytes and not as
        // PostgreSQL's hex text.
        PgResult r =
            db->Exec("SELECT replay FROM runs WHERE id = $1", {PgParam::Int(id)}, true, true);
        if (!r.Rows()) return std::nullopt;
        return Bytes(r.Value(0, 0));
    }

    RankedPage Ranked(int limit, const std::string& after) override {
        // With a limit of 0 a returned row would make page.runs.back() below read an empty vector.
        if (limit < 1) throw std::invalid_argument("a page holds at least one run");
        auto db = pool_.Take();
        // One more row than asked says whether another page follows.
        PgParam more = PgParam::Int(static_cast<std::int64_t>(limit) + 1);
        PgResult r = [&] {
            if (after.empty()) {
                return db->Exec(kPgFirstPage, {more}, true);
            }
            std::optional<RankCursor> cursor = DecodeRankCursor(after);
            if (!cursor) throw std::invalid_argument("not a page cursor of this board");
            return db->Exec(kPgNextPage,
                            {more, PgParam::Int(cursor->score), PgParam::Int(cursor->id)}, true);
        }();
        RankedPage page;
        for (int i = 0; i < r.Rows() && i < limit; ++i) page.runs.push_back(RunFromRow(r, i));
        // With limit 20 the query asks for 21 rows: if 21 come, 20 are returned and the cursor
        // names the 20th, so the 21st opens the next page. The cursor is compared by value, so it
        // still works when its row has since been deleted.
        if (r.Rows() > limit) {
            const StoredRun& last = page.runs.back();
            page.next = EncodeRankCursor({last.score, last.id});
        }
        return page;
    }

    // A claimed run keeps the status queued until its verdict, so runs held by a verifier are
    // listed too.
    std::vector<StoredRun> Queued(int limit) override {
        auto db = pool_.Take();
        PgResult r = db->Exec("SELECT " TRISHOT_PG_RUN_COLUMNS
                              " FROM runs WHERE status = 'queued' ORDER BY id LIMIT $1",
                              {PgParam::Int(limit)}, true);
        std::vector<StoredRun> runs;
        for (int i = 0; i < r.Rows(); ++i) runs.push_back(RunFromRow(r, i));
        return runs;
    }

    DeleteResult Delete(std::int64_t id, const std::string& keyHash) override {
        auto db = pool_.Take();
        PgResult r = db->Exec(
            "WITH gone AS (DELETE FROM runs WHERE id = $1 AND key_hash = $2 RETURNING id) "
            "SELECT (SELECT count(*) FROM gone), (SELECT count(*) FROM runs WHERE id = $1)",
            {PgParam::Int(id), PgParam::Text(keyHash)});
        // Both counts see the table as it was before the delete: (1, 1) is deleted, (0, 1) a wrong
        // key, (0, 0) no such run. The first count must therefore be tested first.
        if (r.Int(0, 0) > 0) return DeleteResult::kDeleted;
        return r.Int(0, 1) > 0 ? DeleteResult::kWrongKey : DeleteResult::kNotFound;
    }

    bool DeleteAny(std::int64_t id) override {
        auto db = pool_.Take();
        // Sent without retry, as a second run after a committed delete would find no row and
        // answer false.
        return db->Exec("DELETE FROM runs WHERE id = $1", {PgParam::Int(id)}).Affected() > 0;
    }

    std::optional<Claim> ClaimNext(const std::string& worker, std::int64_t now,
                                   std::int64_t leaseSeconds) override {
        auto db = pool_.Take();
        // Not resent, since a second run could claim another run and leave the first held until
        // its lease ends. A run claimed at 1000 with a lease of 60 can be taken again from 1060
        // on.
        PgResult r = db->Exec(
            kPgClaimNext, {PgParam::Text(worker), PgParam::Int(now), PgParam::Int(leaseSeconds)},
            false, true);
        if (!r.Rows()) return std::nullopt;
        Claim claim;
        // The binary form covers the whole result, so the integers need BigEndian here;
        // PgResult::Int would parse them as text.
        claim.runId = BigEndian(r.Value(0, 0));
        claim.attempts = static_cast<int>(BigEndian(r.Value(0, 1)));
        claim.replay = Bytes(r.Value(0, 2));
        claim.worker = worker;
        claim.claimedAt = now;
        return claim;
    }

    bool Finish(const Claim& claim, const Verdict& v, std::int64_t now) override {
        auto db = pool_.Take();
        // Worker and claimedAt together identify the claim: if A claimed at 1000 and B took the
        // run over at 1060, A's late verdict matches no row and gives false. Without retry,
        // because a second run after a commit would find the run no longer queued and report a
        // lost lease.
        return db->Exec(
                     "UPDATE runs SET status = $4, reason = $5, score = $6, stage = $7, "
                     "iterations = $8, duration_ms = $9, game_version = $10, practice = $11, "
                     "verified_at = $12, claimed_by = NULL, claimed_at = NULL "
                     "WHERE id = $1 AND status = 'queued' AND claimed_by = $2 AND claimed_at = $3",
                     {PgParam::Int(claim.runId), PgParam::Text(claim.worker),
                      PgParam::Int(claim.claimedAt), PgParam::Text(StatusWord(v.status)),
                      PgParam::Text(v.reason), PgParam::Int(v.score), PgParam::Int(v.stage),
                      PgParam::Int(static_cast<std::int64_t>(v.iterations)),
                      PgParam::Int(v.durationMs), PgParam::Text(v.gameVersion),
                      PgParam::Text(v.practice ? "true" : "false"), PgParam::Int(now)},
                     false)
                   .Affected() > 0;
    }

    bool Release(const Claim& claim) override {
        auto db = pool_.Take();
        // May be sent twice, because the first run clears claimed_by and a second then matches
        // nothing. The attempts count stays as it was, so a released claim still counts.
        return db->Exec(
                     "UPDATE runs SET claimed_by = NULL, claimed_at = NULL "
                     "WHERE id = $1 AND status = 'queued' AND claimed_by = $2 AND claimed_at = $3",
                     {PgParam::Int(claim.runId), PgParam::Text(claim.worker),
                      PgParam::Int(claim.claimedAt)},
                     true)
                   .Affected() > 0;
    }

    // Claims belong to verifiers on any machine, alive or not: their leases
    // run out by themselves, and a front end starting must not take them.
    int ReleaseAllClaims() override { return 0; }

  private:
    // An integer column of a binary result: big-endian, 4 or 8 bytes.
    static std::int64_t BigEndian(const std::string& bytes) {
        std::uint64_t v = 0;
        for (unsigned char c : bytes) v = (v << 8) | c;
        // Four bytes must be narrowed to 32 bits first to keep the sign: FF FF FF FE is -2, but
        // would otherwise widen to 4294967294.
        if (bytes.size() == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return static_cast<std::int64_t>(v);
    }

    PgPool pool_;
};

}  // namespace

std::unique_ptr<RunStore> OpenPostgresStore(const std::string& url, int connections) {
    return std::make_unique<PostgresStore>(url, connections);
}
