// The run store over SQLite: one connection, one lock, each call one
// transaction; WAL with synchronous=FULL so a commit survives the process
// being killed and the machine losing power.
#include <filesystem>
#include <mutex>

#include "scores/store/rank_cursor.h"
#include "scores/store/run_store.h"
#include "scores/store/sqlite_db.h"

namespace {

// Run at each opening, hence IF NOT EXISTS throughout. AUTOINCREMENT keeps the id of a deleted run
// from going to a later one. The UNIQUE on file_hash is what Submit's conflict clause relies on.
// runs_ranked follows the filter and order of Ranked, runs_queue those of Queued and ClaimNext.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS runs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  file_hash TEXT NOT NULL UNIQUE,
  key_hash TEXT NOT NULL,
  replay BLOB NOT NULL,
  submitted_at INTEGER NOT NULL,
  status TEXT NOT NULL DEFAULT 'queued' CHECK (status IN ('queued', 'verified', 'refused')),
  reason TEXT NOT NULL DEFAULT '',
  score INTEGER NOT NULL DEFAULT 0,
  stage INTEGER NOT NULL DEFAULT 0,
  iterations INTEGER NOT NULL DEFAULT 0,
  duration_ms INTEGER NOT NULL DEFAULT 0,
  game_version TEXT NOT NULL DEFAULT '',
  practice INTEGER NOT NULL DEFAULT 0,
  verified_at INTEGER NOT NULL DEFAULT 0,
  claimed_by TEXT,
  claimed_at INTEGER,
  attempts INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS runs_ranked ON runs (status, score DESC, id);
CREATE INDEX IF NOT EXISTS runs_queue ON runs (status, id);
)";

// ReadRun takes these by position, so a column added, removed or moved here has to change there
// too.
constexpr const char* kColumns =
    "id, name, status, reason, score, stage, iterations, duration_ms, game_version, practice, "
    "submitted_at, verified_at";

const char* StatusText(RunStatus status) {
    switch (status) {
        case RunStatus::kVerified:
            return "verified";
        case RunStatus::kRefused:
            return "refused";
        case RunStatus::kQueued:
            break;
    }
    return "queued";
}

// Text other than the two finished states reads as queued; the CHECK in the schema holds the
// column to the three words.
RunStatus StatusFrom(const std::string& text) {
    if (text == "verified") return RunStatus::kVerified;
    if (text == "refused") return RunStatus::kRefused;
    return RunStatus::kQueued;
}

StoredRun ReadRun(SqliteStatement& row) {
    StoredRun run;
    run.id = row.Int(0);
    run.name = row.Text(1);
    run.status = StatusFrom(row.Text(2));
    run.reason = row.Text(3);
    run.score = row.Int(4);
    run.stage = static_cast<std::int32_t>(row.Int(5));
    run.iterations = static_cast<std::uint64_t>(row.Int(6));
    run.durationMs = row.Int(7);
    run.gameVersion = row.Text(8);
    run.practice = row.Int(9) != 0;
    run.submittedAt = row.Int(10);
    run.verifiedAt = row.Int(11);
    return run;
}

// Each overridden method holds mutex_ for all its work on the connection, because Changes and
// LastInsertId belong to the connection and another thread's statement would overwrite them. The
// private helpers take no lock: the mutex is not recursive, and their callers already hold it.
class SqliteStore : public RunStore {
  public:
    explicit SqliteStore(const std::string& path) : db_(path) {
        db_.Exec("PRAGMA journal_mode=WAL");
        db_.Exec("PRAGMA synchronous=FULL");
        db_.Exec("PRAGMA foreign_keys=ON");
        // The version check, the schema and the new version number form one unit. A database with
        // a higher version throws here and is rolled back with its tables untouched.
        SqliteTransaction transaction(db_);
        const int version = ReadVersion();
        if (version > kRunStoreSchemaVersion) {
            throw StoreError(path + " has schema version " + std::to_string(version) +
                             "; this build knows up to " + std::to_string(kRunStoreSchemaVersion));
        }
        db_.Exec(kSchema);
        db_.Exec("PRAGMA user_version=" + std::to_string(kRunStoreSchemaVersion));
        transaction.Commit();
    }

    int SchemaVersion() override {
        std::lock_guard lock(mutex_);
        return ReadVersion();
    }

    SubmitResult Submit(const NewRun& run) override {
        std::lock_guard lock(mutex_);
        SqliteTransaction transaction(db_);
        SqliteStatement insert(db_,
                               "INSERT INTO runs (name, file_hash, key_hash, replay, submitted_at) "
                               "VALUES (?, ?, ?, ?, ?) ON CONFLICT (file_hash) DO NOTHING");
        insert.Bind(1, run.name).Bind(2, run.fileHash).Bind(3, run.keyHash).Bind(4, run.replay);
        insert.Bind(5, run.submittedAt).Step();
        SubmitResult result;
        // A file_hash already present inserts nothing, so Changes is 0. The id is then looked up
        // by hash, since LastInsertId would still hold that of an earlier insert.
        if (db_.Changes() == 1) {
            result.id = db_.LastInsertId();
        } else {
            SqliteStatement first(db_, "SELECT id FROM runs WHERE file_hash = ?");
            first.Bind(1, run.fileHash);
            // The transaction holds the write lock, so the row that caused the conflict should
            // still be there.
            if (!first.Step()) throw StoreError("a duplicate run vanished");
            result.id = first.Int(0);
            result.duplicate = true;
        }
        transaction.Commit();
        return result;
    }

    std::optional<StoredRun> Get(std::int64_t id) override {
        std::lock_guard lock(mutex_);
        SqliteStatement select(db_, Select("WHERE id = ?").c_str());
        select.Bind(1, id);
        if (!select.Step()) return std::nullopt;
        return ReadRun(select);
    }

    std::optional<std::vector<std::uint8_t>> Replay(std::int64_t id) override {
        std::lock_guard lock(mutex_);
        SqliteStatement select(db_, "SELECT replay FROM runs WHERE id = ?");
        select.Bind(1, id);
        if (!select.Step()) return std::nullopt;
        return select.Blob(0);
    }

    RankedPage Ranked(int limit, const std::string& after) override {
        // A start ahead of the first place: scores below INT64_MAX pass the query's first
        // condition, and INT64_MAX itself passes the second with an id above 0. The first page
        // thus shares the query of the later ones.
        RankCursor from{INT64_MAX, 0};
        if (!after.empty()) {
            std::optional<RankCursor> cursor = DecodeRankCursor(after);
            if (!cursor) throw std::invalid_argument("not a cursor of this board: " + after);
            from = *cursor;
        }
        std::lock_guard lock(mutex_);
        // Equal scores rank by lower id. After the cursor (500, 7), a 500 with id 9 still follows,
        // a 500 with id 3 is already past, and a 499 follows whatever its id. Going by values
        // instead of an offset, runs added or deleted between two pages do not shift the next one.
        SqliteStatement select(
            db_, Select("WHERE status = 'verified' AND (score < ? OR (score = ? AND id > ?)) "
                        "ORDER BY score DESC, id LIMIT ?")
                     .c_str());
        select.Bind(1, from.score).Bind(2, from.score).Bind(3, from.id);
        // One row more than asked shows whether another page exists. With limit 2 and three rows,
        // the third is dropped and the cursor is made from the second; with two rows no cursor is
        // set. Widening before the addition keeps the largest int from overflowing.
        select.Bind(4, std::int64_t{limit} + 1);
        RankedPage page;
        while (select.Step()) page.runs.push_back(ReadRun(select));
        if (page.runs.size() > static_cast<std::size_t>(limit)) {
            page.runs.pop_back();
            page.next = EncodeRankCursor({page.runs.back().score, page.runs.back().id});
        }
        return page;
    }

    std::vector<StoredRun> Queued(int limit) override {
        std::lock_guard lock(mutex_);
        // A claimed run keeps the status queued until Finish, so runs being verified are listed
        // too.
        SqliteStatement select(db_, Select("WHERE status = 'queued' ORDER BY id LIMIT ?").c_str());
        select.Bind(1, std::int64_t{limit});
        std::vector<StoredRun> runs;
        while (select.Step()) runs.push_back(ReadRun(select));
        return runs;
    }

    DeleteResult Delete(std::int64_t id, const std::string& keyHash) override {
        std::lock_guard lock(mutex_);
        // The key is compared and the row removed under one write lock. The early returns leave
        // the transaction uncommitted, and its rollback has nothing to undo.
        SqliteTransaction transaction(db_);
        SqliteStatement select(db_, "SELECT key_hash FROM runs WHERE id = ?");
        select.Bind(1, id);
        if (!select.Step()) return DeleteResult::kNotFound;
        if (select.Text(0) != keyHash) return DeleteResult::kWrongKey;
        SqliteStatement remove(db_, "DELETE FROM runs WHERE id = ?");
        remove.Bind(1, id).Step();
        transaction.Commit();
        return DeleteResult::kDeleted;
    }

    bool DeleteAny(std::int64_t id) override {
        std::lock_guard lock(mutex_);
        SqliteStatement remove(db_, "DELETE FROM runs WHERE id = ?");
        remove.Bind(1, id).Step();
        return db_.Changes() == 1;
    }

    // Takes the lowest queued id that is unclaimed or whose lease has run out. With now 1000 and a
    // lease of 60, a claim made at 940 may be taken over and one made at 941 may not. The
    // immediate transaction keeps another process from picking the same run between the SELECT and
    // the UPDATE.
    std::optional<Claim> ClaimNext(const std::string& worker, std::int64_t now,
                                   std::int64_t leaseSeconds) override {
        std::lock_guard lock(mutex_);
        SqliteTransaction transaction(db_);
        SqliteStatement select(db_,
                               "SELECT id, replay, attempts FROM runs WHERE status = 'queued' "
                               "AND (claimed_at IS NULL OR claimed_at <= ?) ORDER BY id LIMIT 1");
        select.Bind(1, now - leaseSeconds);
        if (!select.Step()) return std::nullopt;
        Claim claim;
        claim.runId = select.Int(0);
        claim.replay = select.Blob(1);
        // Counted when the run is handed out, so a worker that dies before answering has still
        // used up an attempt.
        claim.attempts = static_cast<int>(select.Int(2)) + 1;
        claim.worker = worker;
        claim.claimedAt = now;
        SqliteStatement update(db_,
                               "UPDATE runs SET claimed_by = ?, claimed_at = ?, attempts = ? "
                               "WHERE id = ?");
        update.Bind(1, worker).Bind(2, now).Bind(3, std::int64_t{claim.attempts});
        update.Bind(4, claim.runId).Step();
        transaction.Commit();
        return claim;
    }

    // The WHERE clause decides whether the claim still holds. If the lease ran out and another
    // worker took the run, claimed_by no longer matches, no row changes and the result is false. A
    // run already finished fails the status test, so a second verdict cannot replace the first.
    bool Finish(const Claim& claim, const Verdict& verdict, std::int64_t now) override {
        std::lock_guard lock(mutex_);
        SqliteStatement update(
            db_,
            "UPDATE runs SET status = ?, reason = ?, score = ?, stage = ?, iterations = ?, "
            "duration_ms = ?, game_version = ?, practice = ?, verified_at = ?, "
            "claimed_by = NULL, claimed_at = NULL "
            "WHERE id = ? AND status = 'queued' AND claimed_by = ? AND claimed_at = ?");
        update.Bind(1, std::string(StatusText(verdict.status))).Bind(2, verdict.reason);
        update.Bind(3, verdict.score).Bind(4, std::int64_t{verdict.stage});
        update.Bind(5, static_cast<std::int64_t>(verdict.iterations)).Bind(6, verdict.durationMs);
        update.Bind(7, verdict.gameVersion).Bind(8, std::int64_t{verdict.practice ? 1 : 0});
        update.Bind(9, now).Bind(10, claim.runId).Bind(11, claim.worker).Bind(12, claim.claimedAt);
        update.Step();
        return db_.Changes() == 1;
    }

    // Matches the claim as Finish does, so a late worker cannot free a claim that has passed to
    // another. The attempts count stays as it is.
    bool Release(const Claim& claim) override {
        std::lock_guard lock(mutex_);
        SqliteStatement update(db_,
                               "UPDATE runs SET claimed_by = NULL, claimed_at = NULL "
                               "WHERE id = ? AND status = 'queued' AND claimed_by = ? "
                               "AND claimed_at = ?");
        update.Bind(1, claim.runId).Bind(2, claim.worker).Bind(3, claim.claimedAt).Step();
        return db_.Changes() == 1;
    }

    // Frees claims whatever their age, including those whose lease still runs. The test on
    // claimed_by makes the returned count that of claims freed, not of all queued runs.
    int ReleaseAllClaims() override {
        std::lock_guard lock(mutex_);
        db_.Exec(
            "UPDATE runs SET claimed_by = NULL, claimed_at = NULL "
            "WHERE status = 'queued' AND claimed_by IS NOT NULL");
        return db_.Changes();
    }

  private:
    static std::string Select(const std::string& rest) {
        return std::string("SELECT ") + kColumns + " FROM runs " + rest;
    }

    // SQLite reports 0 for a database whose user_version was never set, so a new file passes the
    // constructor's check.
    int ReadVersion() {
        SqliteStatement select(db_, "PRAGMA user_version");
        return select.Step() ? static_cast<int>(select.Int(0)) : 0;
    }

    std::mutex mutex_;
    SqliteDb db_;
};

}  // namespace

// SQLite creates the database file when it is absent, but not the folder, which must exist
// already.
std::unique_ptr<RunStore> OpenSqliteStore(const std::string& folder) {
    return std::make_unique<SqliteStore>(
        (std::filesystem::path(folder) / "scores.sqlite3").string());
}
