// The run store in PostgreSQL: the same runs, pages and queue as the SQLite
// store, for boards with several front ends and verifiers on many machines.
// Every call takes a pooled connection; a server that restarted is reached
// again by the next call, and while it is down calls throw StoreUnavailable.
#pragma once

#include <memory>
#include <string>

#include "scores/store/run_store.h"

// `url` is a libpq connection string (postgresql://user@host:port/db). Creates or
// upgrades the schema; throws StoreError (StoreUnavailable when the server cannot
// be reached) so the program can say why it did not start.
std::unique_ptr<RunStore> OpenPostgresStore(const std::string& url, int connections = 8);
