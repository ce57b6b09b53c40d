// A thin hold on libsqlite3: one connection, statements with bound parameters
// only, every failure thrown as StoreError with SQLite's words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scores/store/run_store.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteDb {
  public:
    explicit SqliteDb(const std::string& path);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Statements without parameters or rows (pragmas, schema, transactions).
    void Exec(const std::string& sql);
    // Rows changed by the last statement.
    int Changes();
    std::int64_t LastInsertId();
    sqlite3* Handle() { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

// One prepared statement; parameters are bound by position from 1.
class SqliteStatement {
  public:
    SqliteStatement(SqliteDb& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, const std::string& value);
    SqliteStatement& Bind(int index, const std::vector<std::uint8_t>& blob);
    SqliteStatement& BindNull(int index);
    // True while there is a row to read; false when done.
    bool Step();
    std::int64_t Int(int column);
    std::string Text(int column);
    std::vector<std::uint8_t> Blob(int column);

  private:
    void Check(int code);
    SqliteDb& db_;
    sqlite3_stmt* statement_ = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when left by an exception.
class SqliteTransaction {
  public:
    explicit SqliteTransaction(SqliteDb& db);
    ~SqliteTransaction();
    void Commit();

  private:
    SqliteDb& db_;
    bool done_ = false;
};
