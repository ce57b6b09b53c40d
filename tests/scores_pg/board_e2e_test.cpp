// The board over one PostgreSQL database shared by several processes, as on
// many machines: verifiers that are killed or frozen while they work, a
// database that restarts during uploads, and two front ends.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "board_process.h"
#include "scores/store/postgres/pg_connection.h"
#include "scores/store/postgres/pg_store.h"
#include "support/postgres_test_db.h"
#include "support/replay_variants.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A whole game (seed 1, the play-through script), recorded once per test program.
const std::string& WholeGameReplay() {
    // Recorded by the first caller and reused by the rest. If the recording fails the exception
    // leaves the static unset, and the next caller tries again. The process id in the name keeps
    // test programs running side by side from writing the same file.
    static const std::string path = [] {
        std::string file = fs::temp_directory_path() /
                           ("trishot-pg-whole-" + std::to_string(getpid()) + ".tsreplay");
        std::string command = "env";
        // Each setting becomes one quoted argument of env, so it must not contain a single quote.
        for (const std::string& e : TestBoardEnvironment()) command += " '" + e + "'";
        command += " '" + std::string(TRISHOT_BUILD_DIR) +
                   "/trishot' --headless --seed 1 --input '" + SourceDir() +
                   "/tests/e2e/play_through_seed1.txt' --frames 7900 --record '" + file + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot record " + file);
        return file;
    }();
    return path;
}

std::string FirstBossReplay() {
    return SourceDir() + "/tests/replays/first_boss.tsreplay";
}

// Every write of a verdict, with the claim it was written under: a run
// verified twice shows as two rows, whatever the store's code says.
void InstallVerdictAudit(PgConnection& sql) {
    // The row takes the claim from OLD, the state before the update, since a finished run no
    // longer has one. Updates that leave a run queued, such as a claim, add nothing. Any later
    // update of a finished run adds another row, which is how a second verdict would show.
    sql.Exec(R"sql(
        CREATE TABLE verdicts (run_id bigint, claimed_by text, status text);
        CREATE FUNCTION audit_verdict() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
            IF NEW.status <> 'queued' THEN
                INSERT INTO verdicts VALUES (NEW.id, OLD.claimed_by, NEW.status);
            END IF;
            RETURN NEW;
        END $$;
        CREATE TRIGGER audit AFTER UPDATE ON runs FOR EACH ROW EXECUTE FUNCTION audit_verdict();
    )sql");
}

// The query must give a number in the first column of its first row.
std::int64_t Count(PgConnection& sql, const std::string& query) {
    return sql.Exec(query, {}, true).Int(0, 0);
}

// Polls until `done` (a hang limit, not a timed assertion).
template <typename F>
bool WaitFor(F done, std::chrono::seconds limit = 120s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    // One last look, for a condition that came true during the final sleep.
    return done();
}

void SubmitAll(RunStore& store, const std::vector<std::vector<std::uint8_t>>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        NewRun run;
        run.name = "ace";
        run.replay = files[i];
        // The hashes come from the index, not from the bytes, so the files of one call are all
        // distinct to the store. A second call on the same store would repeat the hashes and count
        // as duplicates.
        run.fileHash = std::to_string(i) + "-file";
        run.keyHash = std::to_string(i) + "-key";
        run.submittedAt = 1800000000;
        store.Submit(run);
    }
}

std::vector<std::string> Verify(const std::string& url, int jobs = 1) {
    return {"verify", "--db", url, "--jobs", std::to_string(jobs)};
}

// A status of -1 means that no HTTP answer came at all, and an id of 0 that the answer named no
// run.
struct Answer {
    int status = -1;
    std::int64_t id = 0;
};

Answer Upload(httplib::Client& client, const std::vector<std::uint8_t>& file) {
    auto r = client.Post("/api/runs?name=ace", reinterpret_cast<const char*>(file.data()),
                         file.size(), "application/octet-stream");
    if (!r) return {};
    Answer a{r->status, 0};
    // Parsing without exceptions: a body that is not JSON gives a value that is no object, and the
    // id stays 0.
    auto body = nlohmann::json::parse(r->body, nullptr, false);
    if (body.is_object() && body.contains("id")) a.id = body["id"].get<std::int64_t>();
    return a;
}

class PgBoard : public testing::Test {
  protected:
    void SetUp() override {
        TRISHOT_REQUIRE_POSTGRES_OR_SKIP();
        db_ = std::make_unique<PostgresTestDb>();
        // The store is opened before the audit is installed, because the trigger needs the table
        // of runs to exist.
        store_ = OpenPostgresStore(db_->Url(), 2);
        sql_ = std::make_unique<PgConnection>(db_->Url());
        InstallVerdictAudit(*sql_);
    }
    // Members are destroyed from the last to the first, so both users of the database let go
    // before the database object itself goes.
    std::unique_ptr<PostgresTestDb> db_;
    std::unique_ptr<RunStore> store_;
    std::unique_ptr<PgConnection> sql_;
};

TEST_F(PgBoard, VerifiersKilledWhileTheyWorkLeaveEveryRunVerifiedOnce) {
    SubmitAll(*store_, ReplayVariants(WholeGameReplay(), 300));
    std::vector<std::unique_ptr<BoardProcess>> verifiers;
    for (int i = 0; i < 3; ++i)
        verifiers.push_back(std::make_unique<BoardProcess>(Verify(db_->Url())));
    // Waits until the verifiers are well into their work, with most of the 300 runs still to do.
    ASSERT_TRUE(WaitFor([&] { return Count(*sql_, "SELECT count(*) FROM verdicts") >= 30; }))
        << verifiers[0]->Log();
    // Each victim is frozen while it holds a claim, then killed: it dies at work.
    for (int v = 0; v < 2; ++v) {
        // The process id is matched with its colons, so that 12 does not also match 123.
        const std::string holds = "SELECT count(*) FROM runs WHERE claimed_by LIKE '%:" +
                                  std::to_string(verifiers[v]->Pid()) + ":%'";
        bool killed = WaitFor(
            [&] {
                // Stopping comes before asking. A running verifier could finish its run between
                // the query and the kill, and would then die idle. If it holds nothing it is let
                // go on and tried again.
                verifiers[v]->Signal(SIGSTOP);
                if (Count(*sql_, holds) > 0) {
                    verifiers[v]->Signal(SIGKILL);
                    return true;
                }
                verifiers[v]->Signal(SIGCONT);
                return false;
            },
            60s);
        ASSERT_TRUE(killed) << "verifier " << v << " never held a claim";
    }
    // Only the third verifier is left, so it has to take over what the two dead ones held.
    ASSERT_TRUE(WaitFor([&] {
        return Count(*sql_, "SELECT count(*) FROM runs WHERE status = 'queued'") == 0;
    })) << verifiers[2]->Log();
    EXPECT_EQ(Count(*sql_, "SELECT count(*) FROM runs WHERE status = 'verified'"), 300)
        << verifiers[2]->Log();
    EXPECT_EQ(Count(*sql_, "SELECT count(*) FROM verdicts"), 300);
    // Both counts are needed: one run judged twice and another never would still give 300 rows,
    // but only 299 different runs.
    EXPECT_EQ(Count(*sql_, "SELECT count(DISTINCT run_id) FROM verdicts"), 300);
    EXPECT_EQ(Count(*sql_, "SELECT count(*) FROM runs WHERE claimed_by IS NOT NULL"), 0);
    // The runs the dead held were claimed again once their leases ran out, or
    // were finished by a verdict the victim had sent just before it stopped:
    // either way once, as counted above.
}

TEST_F(PgBoard, AWorkerFrozenPastItsLeaseLosesTheRunAndItsLateResult) {
    BoardProcess frozen(Verify(db_->Url()));
    const int worker = frozen.WorkerPid(1);
    ASSERT_GT(worker, 0) << frozen.Log();
    // The worker is stopped while the queue is still empty, so it cannot have finished the run
    // before the test looks. The verifier around it goes on and still hands it the run.
    kill(worker, SIGSTOP);
    SubmitAll(*store_, ReplayVariants(WholeGameReplay(), 1));
    // Relies on the first run of this database having the id 1, as does the log line awaited
    // below.
    ASSERT_FALSE(frozen.WaitForLine("plays run 1").empty()) << frozen.Log();
    // Claimed, and stuck: past the lease, another verifier takes the run.
    BoardProcess other(Verify(db_->Url()));
    ASSERT_TRUE(WaitFor([&] { return Count(*sql_, "SELECT count(*) FROM verdicts") == 1; }))
        << other.Log();
    // The worker wakes and finishes its run, but the claim now belongs to nobody or to another, so
    // its result must not reach the table.
    kill(worker, SIGCONT);
    EXPECT_FALSE(frozen.WaitForLine("run 1: its claim was lost; its result is thrown away").empty())
        << frozen.Log();
    EXPECT_EQ(Count(*sql_, "SELECT count(*) FROM verdicts"), 1);
    // The one verdict was written under a claim of the other verifier.
    EXPECT_EQ(Count(*sql_, "SELECT count(*) FROM verdicts WHERE claimed_by LIKE '%:" +
                               std::to_string(other.Pid()) + ":%' AND status = 'verified'"),
              1);
}

TEST_F(PgBoard, TwoFrontEndsShowTheSameRunsInTheSameOrder) {
    // Neither front end verifies, so the separate verifier does all of it. Port 0 lets the system
    // choose a free port, which is then read back from the process.
    BoardProcess a({"--db", db_->Url(), "--no-verify", "--listen", "127.0.0.1:0"});
    BoardProcess b({"--db", db_->Url(), "--no-verify", "--listen", "127.0.0.1:0"});
    BoardProcess verifier(Verify(db_->Url(), 2));
    httplib::Client ca("127.0.0.1", a.Port()), cb("127.0.0.1", b.Port());
    auto whole = ReplayVariants(WholeGameReplay(), 10);
    auto boss = ReplayVariants(FirstBossReplay(), 10);
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 10; ++i) {
        // The front ends take turns by one and the recordings by two: runs 0 and 1 are whole
        // games, 2 and 3 boss runs, and so on. Each front end thus receives both kinds. Uploads go
        // one after the other, so the ids rise in the order of sending.
        Answer up = Upload(i % 2 ? cb : ca, i % 4 < 2 ? whole[i] : boss[i]);
        ASSERT_EQ(up.status, 202) << a.Log() << b.Log();
        ids.push_back(up.id);
    }
    ASSERT_TRUE(WaitFor([&] {
        return Count(*sql_, "SELECT count(*) FROM runs WHERE status = 'queued'") == 0;
    })) << verifier.Log();
    for (std::int64_t id : ids) {
        auto ra = ca.Get("/api/runs/" + std::to_string(id));
        auto rb = cb.Get("/api/runs/" + std::to_string(id));
        ASSERT_TRUE(ra && rb);
        EXPECT_EQ(ra->status, 200);
        // The answers are compared as text, so even the order of fields must agree.
        EXPECT_EQ(ra->body, rb->body);
    }
    auto pa = ca.Get("/api/runs?order=score&limit=50");
    auto pb = cb.Get("/api/runs?order=score&limit=50");
    ASSERT_TRUE(pa && pb);
    auto ja = nlohmann::json::parse(pa->body), jb = nlohmann::json::parse(pb->body);
    // All ten must be there before the order is checked, or a short list could pass the loop
    // below.
    ASSERT_EQ(ja["runs"].size(), 10u) << pa->body;
    EXPECT_EQ(ja, jb);
    // Two scores, in order, and equal scores in the order they were sent.
    for (std::size_t i = 1; i < ja["runs"].size(); ++i) {
        const auto& before = ja["runs"][i - 1];
        const auto& now = ja["runs"][i];
        EXPECT_TRUE(before["score"] > now["score"] ||
                    (before["score"] == now["score"] && before["id"] < now["id"]))
            << pa->body;
    }
}

// A cluster of this test's own, since it is stopped while other tests use theirs.
class PrivateCluster {
  public:
    PrivateCluster() {
        dir_ = fs::temp_directory_path() / ("trishot-pg-restart-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        if (!Run("start")) throw std::runtime_error("cannot start a cluster in " + dir_);
        // The script leaves the address of the started cluster in this file, on its first line.
        std::ifstream in(dir_ + "/url");
        std::getline(in, url_);
    }
    ~PrivateCluster() {
        // The server is stopped before its folder is removed under it.
        Run("stop");
        fs::remove_all(dir_);
    }
    // Builds the script's path in quotes, the action, and the quoted folder. True only when the
    // script ends with 0; its normal output is dropped, its errors stay visible.
    bool Run(const std::string& what) {
        std::string command(1, '\'');
        command += SourceDir();
        command += "/scripts/postgres-cluster' ";
        command += what;
        command += " '";
        command += dir_;
        command += "' >/dev/null";
        return std::system(command.c_str()) == 0;
    }
    const std::string& Url() const { return url_; }

  private:
    std::string dir_, url_;
};

TEST(PgBoardRestart, UploadsDuringARestartAnswer503NeverAFalse202AndGoOnAfter) {
    TRISHOT_REQUIRE_POSTGRES_OR_SKIP();
    PrivateCluster cluster;
    auto store = OpenPostgresStore(cluster.Url(), 1);
    PgConnection sql(cluster.Url());
    BoardProcess front({"--db", cluster.Url(), "--no-verify", "--listen", "127.0.0.1:0"});
    BoardProcess verifier(Verify(cluster.Url(), 2));
    // Many more files than the waits below ask for, so that the uploader still has some to send
    // after the restart.
    auto files = ReplayVariants(WholeGameReplay(), 2000);
    // Guards the answers, which the uploader appends to while this thread counts them.
    std::mutex m;
    std::vector<std::pair<Answer, std::size_t>> answers;
    std::atomic<bool> done{false};
    const int port = front.Port();
    std::thread uploader([&] {
        httplib::Client client("127.0.0.1", port);
        // An upload that gets no answer in 10 seconds ends with status -1, which the check at the
        // end does not accept.
        client.set_read_timeout(10, 0);
        for (std::size_t i = 0; i < files.size() && !done; ++i) {
            Answer a = Upload(client, files[i]);
            std::lock_guard lock(m);
            // The index of the file is kept with its answer, so the stored bytes can be compared
            // with those sent.
            answers.emplace_back(a, i);
        }
    });
    auto count = [&](int status) {
        std::lock_guard lock(m);
        return std::count_if(answers.begin(), answers.end(),
                             [&](const auto& a) { return a.first.status == status; });
    };
    EXPECT_TRUE(WaitFor([&] { return count(202) >= 10; }, 60s)) << front.Log();
    ASSERT_TRUE(cluster.Run("stop"));
    EXPECT_TRUE(WaitFor([&] { return count(503) >= 5; }, 60s)) << front.Log();
    // Taken while the database is down, so the ten more awaited below must have been accepted
    // after the start.
    const auto acceptedBefore = count(202);
    ASSERT_TRUE(cluster.Run("start"));
    // The same front end, reconnected by itself.
    EXPECT_TRUE(WaitFor([&] { return count(202) >= acceptedBefore + 10; }, 60s)) << front.Log();
    done = true;
    // After this nobody else touches the answers, and they can be read without the lock.
    uploader.join();
    for (const auto& [answer, file] : answers) {
        EXPECT_TRUE(answer.status == 202 || answer.status == 503) << answer.status;
        // Only a 202 promises a stored run, so a 503 is not looked up.
        if (answer.status != 202) continue;
        // Every 202 is a run stored whole.
        std::optional<std::vector<std::uint8_t>> stored = store->Replay(answer.id);
        ASSERT_TRUE(stored) << "run " << answer.id << " got a 202 and is not there";
        EXPECT_EQ(*stored, files[file]);
    }
    // The verifiers waited through it and went on.
    EXPECT_TRUE(WaitFor([&] {
        return Count(sql, "SELECT count(*) FROM runs WHERE status = 'queued'") == 0;
    })) << verifier.Log();
    // An empty queue is not enough: a run refused because of the restart would also have left it,
    // and would show here.
    EXPECT_EQ(Count(sql, "SELECT count(*) FROM runs WHERE status <> 'verified'"), 0);
}

}  // namespace
