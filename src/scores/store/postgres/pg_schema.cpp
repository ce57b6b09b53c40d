#include "scores/store/postgres/pg_schema.h"

#include <string>

namespace {

// Step N brings version N-1 to N. Append only: a released step never changes.
const char* const kUpgradeSteps[] = {
    // 1: the runs, their verdicts and the verification queue in one table.
    // The ranking reads runs_ranked in order ((-score, id) so that one row
    // comparison continues a page); verifiers take the oldest queued run
    // from runs_queue.
    R"sql(
    CREATE TABLE runs (
        id            bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
        name          text    NOT NULL,
        replay        bytea   NOT NULL,
        file_hash     text    NOT NULL UNIQUE,
        key_hash      text    NOT NULL,
        submitted_at  bigint  NOT NULL,
        status        text    NOT NULL DEFAULT 'queued'
                              CHECK (status IN ('queued', 'verified', 'refused')),
        reason        text    NOT NULL DEFAULT '',
        score         bigint  NOT NULL DEFAULT 0,
        stage         integer NOT NULL DEFAULT 0,
        iterations    bigint  NOT NULL DEFAULT 0,
        duration_ms   bigint  NOT NULL DEFAULT 0,
        game_version  text    NOT NULL DEFAULT '',
        practice      boolean NOT NULL DEFAULT false,
        verified_at   bigint  NOT NULL DEFAULT 0,
        claimed_by    text,
        claimed_at    bigint,
        attempts      integer NOT NULL DEFAULT 0
    );
    ALTER TABLE runs ALTER COLUMN replay SET STORAGE EXTERNAL;
    CREATE INDEX runs_ranked ON runs ((-score), id) WHERE status = 'verified';
    CREATE INDEX runs_queue ON runs (id) WHERE status = 'queued';
    )sql",
};
constexpr int kSteps = static_cast<int>(sizeof kUpgradeSteps / sizeof kUpgradeSteps[0]);
static_assert(kSteps == kRunStoreSchemaVersion, "one upgrade step per schema version");

// Any fixed number: the key of the advisory lock the upgrade holds.
constexpr const char* kUpgradeLock = "7265736372";

}  // namespace

int PostgresSchemaVersion(PgConnection& db) {
    PgResult r = db.Exec(
        "SELECT version FROM trishot_schema WHERE to_regclass('trishot_schema') IS NOT NULL", {},
        true);
    return r.Rows() ? static_cast<int>(r.Int(0, 0)) : 0;
}

int UpgradePostgresSchema(PgConnection& db) {
    db.Exec("BEGIN");
    try {
        db.Exec("SELECT pg_advisory_xact_lock($1)", {PgParam::Text(kUpgradeLock)});
        db.Exec("CREATE TABLE IF NOT EXISTS trishot_schema (version integer NOT NULL)");
        PgResult r = db.Exec("SELECT version FROM trishot_schema");
        int had = r.Rows() ? static_cast<int>(r.Int(0, 0)) : 0;
        if (!r.Rows()) db.Exec("INSERT INTO trishot_schema VALUES (0)");
        if (had > kRunStoreSchemaVersion) {
            throw StoreError("the database's schema is version " + std::to_string(had) +
                             "; this build knows up to " + std::to_string(kRunStoreSchemaVersion) +
                             " (a newer trishot-scores made it)");
        }
        for (int v = had; v < kRunStoreSchemaVersion; ++v) db.Exec(kUpgradeSteps[v]);
        db.Exec("UPDATE trishot_schema SET version = $1", {PgParam::Int(kRunStoreSchemaVersion)});
        db.Exec("COMMIT");
        return had;
    } catch (...) {
        try {
            db.Exec("ROLLBACK");
        } catch (const StoreError&) {
        }
        throw;
    }
}
