// The score board's tables in PostgreSQL, created and upgraded by the program.
// The database keeps its version in trishot_schema; each upgrade step runs once,
// in order, under an advisory lock, so front ends and verifiers starting
// together upgrade it once.
#pragma once

#include "scores/store/postgres/pg_connection.h"

// Brings the database to kRunStoreSchemaVersion and returns the version it had.
// A database newer than this build is refused (StoreError), never downgraded.
int UpgradePostgresSchema(PgConnection& db);

int PostgresSchemaVersion(PgConnection& db);
