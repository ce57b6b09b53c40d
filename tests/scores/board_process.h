// The tests' score board: the built trishot-scores on 127.0.0.1 at a free
// port, over a fresh data folder, its log kept in that folder; and the
// replay files the tests upload, recorded by the built game.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scores/store/run_store.h"

class PostgresTestDb;

class BoardProcess {
  public:
    // `settings` are lines of the [board] section of its settings file.
    explicit BoardProcess(const std::string& dataDir,
                          const std::vector<std::string>& settings = {});
    ~BoardProcess();

    // Starts the server (again, after Kill, on the same folder) and waits for its address.
    void Start();
    void Kill(int signal);
    int Port() const { return port_; }
    httplib::Client Client() const;
    std::string Log() const;
    // Waits until the log holds `text` (a server that never writes it fails the test).
    bool WaitForLog(const std::string& text,
                    std::chrono::seconds patience = std::chrono::seconds(30));
    // The run's JSON once its status is no longer "queued".
    nlohmann::json WaitForVerdict(std::int64_t id);
    const std::string& DataDir() const { return dataDir_; }

  private:
    std::string dataDir_;
    std::shared_ptr<PostgresTestDb> db_;  // the board's database when the tests run over PostgreSQL
    int pid_ = -1;
    int port_ = 0;
    std::size_t logFrom_ = 0;
};

// A fresh empty folder under the build's test folder.
std::string FreshFolder(const std::string& name);

// The tests run over SQLite, or with TRISHOT_SCORES_TEST_BACKEND=postgresql
// (CTest's scores_tests_over_postgresql) over fresh databases of the test
// cluster: the boards start with --db, the stores open there.
bool OverPostgres();
// Where a fresh store lives: a folder (SQLite) or a database's URL; and the store there.
std::string FreshStore(const std::string& name);
std::unique_ptr<RunStore> OpenStoreAt(const std::string& where);
// A replay recorded by the built game: the play-through script with seed 1,
// ended after `frames` iterations (0: the whole game).
std::vector<std::uint8_t> RecordedRun(int frames);
std::string AsText(const std::vector<std::uint8_t>& bytes);
