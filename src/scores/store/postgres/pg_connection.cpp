#include "scores/store/postgres/pg_connection.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace {

std::string ErrorText(PGconn* conn) {
    std::string text = conn ? PQerrorMessage(conn) : "out of memory";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

PgResult::PgResult(pg_result* result) : result_(result, PQclear) {}

int PgResult::Rows() const {
    return PQntuples(result_.get());
}

bool PgResult::IsNull(int row, int column) const {
    return PQgetisnull(result_.get(), row, column) != 0;
}

std::string PgResult::Value(int row, int column) const {
    return std::string(PQgetvalue(result_.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

std::int64_t PgResult::Int(int row, int column) const {
    return std::strtoll(PQgetvalue(result_.get(), row, column), nullptr, 10);
}

std::int64_t PgResult::Affected() const {
    return std::strtoll(PQcmdTuples(result_.get()), nullptr, 10);
}

PgConnection::PgConnection(std::string url) : url_(std::move(url)) {}

PgConnection::~PgConnection() {
    Drop();
}

void PgConnection::Open() {
    Drop();
    // Defaults first: the URL's own settings, expanded from dbname, win over them.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"5", "trishot-scores", url_.c_str(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        std::string why = ErrorText(conn_);
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        throw StoreUnavailable("cannot connect to PostgreSQL: " + why);
    }
    // The server's notices ("already exists, skipping") are not the operator's concern.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
}

void PgConnection::EnsureOpen() {
    if (conn_) {
        // A server that shut down has sent its goodbye and closed the socket:
        // reading what is pending shows the connection is gone before a
        // statement is lost on it. Twice: one read takes the goodbye, the
        // next finds the end of the stream.
        if (PQconsumeInput(conn_)) PQconsumeInput(conn_);
        if (PQstatus(conn_) == CONNECTION_OK) return;
        if (inTransaction_) {
            // What the transaction did is gone with it: a new connection must
            // not carry on as if it were the same one.
            Drop();
            throw StoreUnavailable("lost the connection to PostgreSQL inside a transaction");
        }
    }
    Open();
}

void PgConnection::Drop() {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    inTransaction_ = false;
}

PgResult PgConnection::Exec(std::string_view sql, const std::vector<PgParam>& params, bool retry,
                            bool binaryResult) {
    std::string text(sql);
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const PgParam& p : params) {
        values.push_back(p.null ? nullptr : p.value.data());
        lengths.push_back(static_cast<int>(p.value.size()));
        formats.push_back(p.binary ? 1 : 0);
    }
    for (int attempt = 0;; ++attempt) {
        EnsureOpen();
        bool wasInTransaction = inTransaction_;
        // Without parameters a fixed script may hold several statements.
        PGresult* r =
            params.empty() && !binaryResult
                ? PQexec(conn_, text.c_str())
                : PQexecParams(conn_, text.c_str(), static_cast<int>(params.size()), nullptr,
                               values.data(), lengths.data(), formats.data(), binaryResult ? 1 : 0);
        PgResult result(r);
        ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (PQstatus(conn_) == CONNECTION_OK) {
            inTransaction_ = PQtransactionStatus(conn_) != PQTRANS_IDLE;
        }
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        if (PQstatus(conn_) != CONNECTION_OK) {
            std::string why = ErrorText(conn_);
            Drop();
            if (retry && attempt == 0 && !wasInTransaction) continue;
            throw StoreUnavailable("lost the connection to PostgreSQL: " + why);
        }
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        std::string code = state ? state : "";
        // 57P01..57P03: the server is shutting down or starting; 08xxx: connection faults.
        if (code.rfind("57P", 0) == 0 || code.rfind("08", 0) == 0) {
            if (retry && attempt == 0 && !wasInTransaction) continue;
            throw StoreUnavailable("PostgreSQL is not available: " + ErrorText(conn_));
        }
        throw DatabaseError(ErrorText(conn_), code);
    }
}
