/*
 * Turns SQLite's C calls into objects that close their own handles and throw on failing result
 * codes. A statement is prepared on a connection, filled through chained Bind calls, run by Step
 * and then read by column. Statements and transactions refer to the connection, so they must be
 * destroyed before it.
 */
#include "scores/store/sqlite_db.h"

#include <sqlite3.h>

namespace {

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    // The message belongs to the connection and a later call may replace it, so it is copied at
    // once. A null handle means SQLite could not allocate the connection.
    throw StoreError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

SqliteDb::SqliteDb(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A constructor that throws gets no destructor call, so the handle is closed here, after
        // its message has been copied out of it.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
}

SqliteDb::~SqliteDb() {
    sqlite3_close(db_);
}

void SqliteDb::Exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db_, sql);
}

int SqliteDb::Changes() {
    return sqlite3_changes(db_);
}

// An insert that adds no row leaves an earlier id here, so check Changes first.
std::int64_t SqliteDb::LastInsertId() {
    return sqlite3_last_insert_rowid(db_);
}

SqliteStatement::SqliteStatement(SqliteDb& db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db.Handle(), sql, -1, &statement_, nullptr) != SQLITE_OK)
        Fail(db.Handle(), sql);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

void SqliteStatement::Check(int code) {
    if (code != SQLITE_OK) Fail(db_.Handle(), sqlite3_sql(statement_));
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a temporary string may be
    // bound.
    Check(sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const std::vector<std::uint8_t>& blob) {
    Check(sqlite3_bind_blob(statement_, index, blob.data(), static_cast<int>(blob.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    Check(sqlite3_bind_null(statement_, index));
    return *this;
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    Fail(db_.Handle(), sqlite3_sql(statement_));
}

std::int64_t SqliteStatement::Int(int column) {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::Text(int column) {
    // Fetched before the length, because the fetch may convert the value and change its byte
    // count. NULL reads as an empty string.
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
}

std::vector<std::uint8_t> SqliteStatement::Blob(int column) {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

SqliteTransaction::SqliteTransaction(SqliteDb& db) : db_(db) {
    // Takes the write lock at the start, so no other connection can write between a read and the
    // write that depends on it.
    db_.Exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    // Bypasses Exec, since an exception leaving a destructor would end the process.
    if (!done_) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::Commit() {
    db_.Exec("COMMIT");
    // Reached only when COMMIT succeeded; if it throws, the destructor still rolls back.
    done_ = true;
}
