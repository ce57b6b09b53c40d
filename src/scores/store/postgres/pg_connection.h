// One connection to PostgreSQL through libpq, with statements sent only with
// bound parameters. It opens itself again after the server went away, so a
// restart of the database needs nothing from the operator.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scores/store/store_unavailable.h"

struct pg_conn;
struct pg_result;

// The statement failed inside the database; `sqlState` is its five-character code
// ("23505" a unique key taken). A lost server is StoreUnavailable instead.
class DatabaseError : public StoreError {
  public:
    DatabaseError(const std::string& what, std::string sqlState)
        : StoreError(what), sqlState(std::move(sqlState)) {}
    std::string sqlState;
};

// A parameter: text, bytes (sent as binary, for bytea), or NULL.
struct PgParam {
    static PgParam Text(std::string value) { return {std::move(value), false, false}; }
    static PgParam Bytes(std::string value) { return {std::move(value), true, false}; }
    static PgParam Int(std::int64_t value) { return Text(std::to_string(value)); }
    static PgParam Null() { return {{}, false, true}; }
    std::string value;
    bool binary = false;
    bool null = false;
};

class PgResult {
  public:
    explicit PgResult(pg_result* result);
    int Rows() const;
    bool IsNull(int row, int column) const;
    // The value as the server sent it: text, or raw bytes from a binary query.
    std::string Value(int row, int column) const;
    std::int64_t Int(int row, int column) const;
    // Rows an UPDATE or DELETE changed.
    std::int64_t Affected() const;

  private:
    std::shared_ptr<pg_result> result_;
};

class PgConnection {
  public:
    // `url` is a libpq connection string or URI (postgresql://...).
    explicit PgConnection(std::string url);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs one statement. A connection found lost before the statement is
    // opened again first. A statement whose connection breaks while it runs is
    // sent again only when `retry` says it may run twice (reads; writes whose
    // second run changes nothing); otherwise StoreUnavailable, since it may
    // or may not have been committed. `binaryResult` returns bytea as raw bytes.
    PgResult Exec(std::string_view sql, const std::vector<PgParam>& params = {}, bool retry = false,
                  bool binaryResult = false);

  private:
    void EnsureOpen();
    void Open();
    void Drop();
    pg_conn* conn_ = nullptr;
    bool inTransaction_ = false;
    std::string url_;
};
