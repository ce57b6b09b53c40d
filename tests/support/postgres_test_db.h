// A fresh, empty PostgreSQL database for one test, in the cluster the test
// command started (scripts/postgres-cluster exports TRISHOT_TEST_POSTGRES), and
// dropped afterwards. Without that variable the PostgreSQL tests skip, saying
// why; with TRISHOT_REQUIRE_POSTGRES set (CI) they fail instead.
#pragma once

#include <string>

class PostgresTestDb {
  public:
    // The cluster's connection string, or "" when none was given.
    static std::string ClusterUrl();
    // The message a skipped test gives.
    static const char* SkipReason();
    // True when the tests must not skip (TRISHOT_REQUIRE_POSTGRES).
    static bool Required();

    PostgresTestDb();  // creates trishot_test_<pid>_<n>; needs ClusterUrl()
    ~PostgresTestDb();
    PostgresTestDb(const PostgresTestDb&) = delete;
    PostgresTestDb& operator=(const PostgresTestDb&) = delete;

    const std::string& Url() const { return url_; }
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
    std::string url_;
};

// In a test body or SetUp: skips (or fails, when required) without a cluster.
#define TRISHOT_REQUIRE_POSTGRES_OR_SKIP()                                          \
    do {                                                                            \
        if (PostgresTestDb::ClusterUrl().empty()) {                                 \
            if (PostgresTestDb::Required()) FAIL() << PostgresTestDb::SkipReason(); \
            GTEST_SKIP() << PostgresTestDb::SkipReason();                           \
        }                                                                           \
    } while (0)
