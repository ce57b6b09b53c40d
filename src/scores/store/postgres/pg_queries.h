// The store's statements that the scale benchmark explains: the ranked page and
// the verifiers' claim, written once so the plan measured is the plan served.
#pragma once

// The columns of a StoredRun, in the order the store reads them.
#define TRISHOT_PG_RUN_COLUMNS                                                        \
    "id, name, status, reason, score, stage, iterations, duration_ms, game_version, " \
    "practice, submitted_at, verified_at"

// $1: rows. Ordered by runs_ranked, the partial index on ((-score), id).
inline constexpr const char* kPgFirstPage =
    "SELECT " TRISHOT_PG_RUN_COLUMNS
    " FROM runs WHERE status = 'verified' ORDER BY (-score), id LIMIT $1";
// $1: rows, $2 and $3: the last row's score and id. One row comparison, so
// the index is entered at the cursor rather than read from the top.
inline constexpr const char* kPgNextPage =
    "SELECT " TRISHOT_PG_RUN_COLUMNS
    " FROM runs WHERE status = 'verified' AND ((-score), id) > (-$2::bigint, $3::bigint)"
    " ORDER BY (-score), id LIMIT $1";
// $1: worker, $2: now, $3: lease seconds. SKIP LOCKED: workers claiming at the
// same moment each take a different run instead of waiting on one row's lock.
inline constexpr const char* kPgClaimNext =
    "UPDATE runs SET claimed_by = $1, claimed_at = $2, attempts = attempts + 1 "
    "WHERE id = (SELECT id FROM runs WHERE status = 'queued' "
    "AND (claimed_at IS NULL OR claimed_at + $3 <= $2) "
    "ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) "
    "RETURNING id, attempts, replay";
