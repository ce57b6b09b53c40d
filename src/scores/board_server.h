// `trishot-scores --data DIR` (or `--db URL`): the store, the verifiers and the
// HTTP server, started in that order and stopped in reverse on SIGINT or
// SIGTERM. `trishot-scores verify --db URL`: the store and verifiers alone.
#pragma once

#include <string>
#include <vector>

struct BoardOptions {
    std::string dataDir;
    std::string listen = "127.0.0.1:8080";
    std::string webDir;
    std::string settingsPath;  // empty: DIR/settings.ini when it exists
    std::vector<std::string> mediaDirs;
    std::string program;    // this program's path, for its verifiers
    std::string db;         // PostgreSQL's connection string; empty: the settings' db, or SQLite
    bool noVerify = false;  // a front end only: verifiers run elsewhere (PostgreSQL)
    int jobs = 0;           // verify: workers (0: the settings' verifiers)
};

// The process's exit status: 0 after a stop signal, 2 for bad options or
// settings, 3 when the store or the address cannot be opened.
int RunBoardServer(const BoardOptions& options);
int RunVerifiers(const BoardOptions& options);
