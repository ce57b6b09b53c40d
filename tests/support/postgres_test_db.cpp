/*
 * Creates a database for one test and drops it again, finding the cluster through an environment
 * variable. Each statement goes through OnCluster(), which opens a connection just for it and
 * turns a failure into an exception. The constructor then derives the new database's URL from the
 * cluster's.
 */
#include "support/postgres_test_db.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace {

// Runs one statement on the cluster's maintenance database.
void OnCluster(const std::string& sql) {
    const char* keys[] = {"dbname", nullptr};
    std::string url = PostgresTestDb::ClusterUrl();
    const char* values[] = {url.c_str(), nullptr};
    // The final 1 lets libpq expand dbname, so a whole connection string can be passed there.
    PGconn* c = PQconnectdbParams(keys, values, 1);
    if (PQstatus(c) != CONNECTION_OK) {
        std::string why = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("test cluster: " + why);
    }
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(c, sql.c_str());
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    // Copied before PQfinish, which frees the connection's message.
    std::string why = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error("test cluster: " + sql + ": " + why);
}

}  // namespace

std::string PostgresTestDb::ClusterUrl() {
    const char* url = std::getenv("TRISHOT_TEST_POSTGRES");
    return url ? url : "";
}

const char* PostgresTestDb::SkipReason() {
    return "no PostgreSQL cluster: TRISHOT_TEST_POSTGRES is not set (scripts/test starts one; "
           "or run under scripts/postgres-cluster run ctest ...)";
}

bool PostgresTestDb::Required() {
    const char* v = std::getenv("TRISHOT_REQUIRE_POSTGRES");
    return v && *v && std::string(v) != "0";
}

PostgresTestDb::PostgresTestDb() {
    static std::atomic<int> count{0};
    name_ = "trishot_test_" + std::to_string(getpid()) + "_" + std::to_string(count++);
    OnCluster("DROP DATABASE IF EXISTS " + name_);
    OnCluster("CREATE DATABASE " + name_);
    std::string cluster = ClusterUrl();
    // The cluster's URL ends in its maintenance database's name: swap it,
    // keeping any settings after it.
    std::size_t query = cluster.find('?');
    // The settings come off first because they may hold slashes: in a URL ending in
    // /main?host=/tmp/pg, the slash to find is the one before main.
    std::string tail = query == std::string::npos ? "" : cluster.substr(query);
    std::string head = cluster.substr(0, query);
    url_ = head.substr(0, head.rfind('/') + 1) + name_ + tail;
}

PostgresTestDb::~PostgresTestDb() {
    try {
        // FORCE ends connections still open to the database, which would otherwise make the drop
        // fail.
        OnCluster("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // A database left behind goes with the cluster's folder.
    }
}
