// What a board of many runs needs in PostgreSQL: fills the store's own schema
// with generated rows, then prints the table's and each index's size and the
// plans (EXPLAIN ANALYZE) of the ranked page and the verifiers' claim, run
// with the store's own statements.
//
//   trishot_pg_scale URL [ROWS] [REPLAY_BYTES]     (10,000,000 rows of 2,048 bytes)
//
// The rows: 90 % verified, 9 % refused, 1 % queued, scores spread over the range.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scores/store/postgres/pg_connection.h"
#include "scores/store/postgres/pg_queries.h"
#include "scores/store/postgres/pg_store.h"

namespace {

void Print(const PgResult& r) {
    for (int i = 0; i < r.Rows(); ++i) std::printf("    %s\n", r.Value(i, 0).c_str());
}

void Explain(PgConnection& db, const char* title, const std::string& sql,
             const std::vector<PgParam>& params) {
    std::printf("\n%s\n", title);
    Print(db.Exec("EXPLAIN (ANALYZE, BUFFERS) " + sql, params));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s URL [ROWS] [REPLAY_BYTES]\n", argv[0]);
        return 2;
    }
    const std::string url = argv[1];
    const long long rows = argc > 2 ? std::atoll(argv[2]) : 10'000'000;
    const long long replayBytes = argc > 3 ? std::atoll(argv[3]) : 2048;
    try {
        OpenPostgresStore(url, 1);  // the schema, as the program makes it
        PgConnection db(url);
        db.Exec("TRUNCATE runs");
        auto start = std::chrono::steady_clock::now();
        const long long batch = 500'000;
        for (long long from = 1; from <= rows; from += batch) {
            long long to = std::min(rows, from + batch - 1);
            // A replay of REPLAY_BYTES bytes that differs per row (stored as
            // is: the column is not compressed, replays are already).
            db.Exec(
                "INSERT INTO runs (name, replay, file_hash, key_hash, submitted_at, status, "
                "reason, "
                "score, stage, iterations, duration_ms, game_version, verified_at) "
                "SELECT 'player ' || (i % 50000), "
                "substring(decode(repeat(md5(i::text), (($3::int + 15) / 16)), 'hex') "
                "  || decode(repeat(md5(i::text), (($3::int + 15) / 16)), 'hex') for $3::int), "
                "md5(i::text) || md5((-i)::text), md5((i * 3)::text) || md5((i * 7)::text), "
                "1700000000 + i, "
                "CASE WHEN i % 100 = 0 THEN 'queued' WHEN i % 10 = 1 THEN 'refused' "
                "ELSE 'verified' END, "
                "CASE WHEN i % 10 = 1 THEN 'it diverged at iteration 1234' ELSE '' END, "
                "((i * 7919) % 100000) * 10, 1 + i % 5, 30000 + i % 400000, 500000 + i % 7200000, "
                "'1.0.0', 1700000000 + i "
                "FROM generate_series($1::bigint, $2::bigint) AS i",
                {PgParam::Int(from), PgParam::Int(to), PgParam::Int(replayBytes)});
            std::fprintf(stderr, "  %lld rows\n", to);
        }
        db.Exec("VACUUM (ANALYZE) runs");
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%lld rows with %lld-byte replays, generated in %.0f s\n", rows, replayBytes,
                    seconds);
        std::printf("\nsizes\n");
        Print(db.Exec(
            "SELECT rpad(name, 30) || pg_size_pretty(size) FROM ("
            "SELECT 'table (heap)' AS name, pg_relation_size('runs') AS size, 0 AS o UNION ALL "
            "SELECT 'table (TOAST)', pg_total_relation_size(reltoastrelid), 1 FROM pg_class "
            "WHERE relname = 'runs' UNION ALL "
            "SELECT 'index ' || indexrelid::regclass::text, pg_relation_size(indexrelid), 2 "
            "FROM pg_index WHERE indrelid = 'runs'::regclass UNION ALL "
            "SELECT 'everything', pg_total_relation_size('runs'), 3) s ORDER BY o, name"));
        const PgParam page = PgParam::Int(51);
        Explain(db, "the first page (50 rows and one to see a next page)", kPgFirstPage, {page});
        PgResult middle = db.Exec(
            "SELECT score, id FROM runs WHERE status = 'verified' ORDER BY (-score), id "
            "OFFSET $1 LIMIT 1",
            {PgParam::Int(rows * 9 / 20)});
        Explain(db, "a page from the middle of the ranking (its cursor)", kPgNextPage,
                {page, PgParam::Text(middle.Value(0, 0)), PgParam::Text(middle.Value(0, 1))});
        db.Exec("BEGIN");
        Explain(db, "a verifier's claim (rolled back)", kPgClaimNext,
                {PgParam::Text("bench"), PgParam::Int(1800000000), PgParam::Int(60)});
        db.Exec("ROLLBACK");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trishot_pg_scale: %s\n", e.what());
        return 1;
    }
    return 0;
}
