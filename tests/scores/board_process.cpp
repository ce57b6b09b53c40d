/*
 * Runs the built trishot-scores as a child process for the tests and makes what they feed it:
 * empty folders, stores and recorded replays. The constructor writes settings.ini, Start forks the
 * server with its stderr appended to server.log, and Kill ends and reaps it, so the two can
 * alternate over one folder. That log is the way back: Start reads the port from it, and Client
 * needs that port, so Start comes first.
 */
#include "board_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "scores/store/postgres/pg_store.h"
#include "support/postgres_test_db.h"

namespace fs = std::filesystem;

namespace {

// An unset variable reads as empty text, since a std::string must not be built from null.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A file that cannot be opened reads as empty. Start relies on this: before the first run there is
// no server.log, and logFrom_ becomes 0.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Over PostgreSQL without a cluster, every test skips (or fails under CI).
class NeedsACluster : public testing::Environment {
  public:
    void SetUp() override {
        if (OverPostgres()) TRISHOT_REQUIRE_POSTGRES_OR_SKIP();
    }
};
// GoogleTest owns and deletes the registered object. The constant exists so that the registration
// runs before main.
[[maybe_unused]] testing::Environment* const kNeedsACluster =
    testing::AddGlobalTestEnvironment(new NeedsACluster);

}  // namespace

bool OverPostgres() { return Env("TRISHOT_SCORES_TEST_BACKEND") == "postgresql"; }

// The name counts only for a folder: over PostgreSQL each call makes another database, even for a
// name used before.
std::string FreshStore(const std::string& name) {
    if (!OverPostgres()) return FreshFolder(name);
    // Kept to the program's end, as a folder is.
    static std::vector<std::unique_ptr<PostgresTestDb>> databases;
    databases.push_back(std::make_unique<PostgresTestDb>());
    return databases.back()->Url();
}

std::unique_ptr<RunStore> OpenStoreAt(const std::string& where) {
    // With position 0, rfind tests only the start of the text, so the form of `where` picks the
    // store, not OverPostgres.
    if (where.rfind("postgresql://", 0) == 0) return OpenPostgresStore(where);
    return OpenSqliteStore(where);
}

std::string FreshFolder(const std::string& name) {
    // The process id keeps test programs that run side by side apart. Within one program the same
    // name gives the same path, so a second call empties the first one's folder.
    const fs::path dir = fs::path(Env("TRISHOT_BUILD_DIR")) / "test-scores" /
                         (name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> RecordedRun(int frames) {
    const std::string dir = FreshFolder("record-" + std::to_string(frames));
    const std::string file = dir + "/run.tsreplay";
    // The play-through ends back at the title at iteration 7867.
    const int length = frames > 0 ? frames : 7868;
    // The XDG folders point into the fresh folder, so the game does not use the user's own
    // settings and data.
    const std::string command = "XDG_RUNTIME_DIR=" + dir + " XDG_CONFIG_HOME=" + dir +
                                " XDG_DATA_HOME=" + dir + " " + Env("TRISHOT_BINARY") +
                                " --headless --seed 1 --input " + TRISHOT_SOURCE_DIR +
                                "/tests/e2e/play_through_seed1.txt --frames " +
                                std::to_string(length) + " --record " + file;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::string bytes = Slurp(file);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

BoardProcess::BoardProcess(const std::string& dataDir, const std::vector<std::string>& settings)
    : dataDir_(dataDir) {
    // Made here and not in Start, so a restarted board finds its earlier rows.
    if (OverPostgres()) db_ = std::make_shared<PostgresTestDb>();
    std::ofstream ini(dataDir_ + "/settings.ini");
    ini << "[board]\n";
    for (const std::string& line : settings) ini << line << '\n';
}

BoardProcess::~BoardProcess() {
    // Does nothing after an earlier Kill, which leaves pid_ at -1.
    Kill(SIGTERM);
}

void BoardProcess::Start() {
    const std::string log = dataDir_ + "/server.log";
    // Measured before the fork because the log is appended to. After a restart, WaitForLog would
    // otherwise find the previous server's "listening" line, and Start would take its old port.
    logFrom_ = Slurp(log).size();
    pid_ = fork();
    if (pid_ == 0) {
        // A test that crashes must not leave its server holding CTest's output open.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(fd, 2);
        const std::string program = Env("TRISHOT_BUILD_DIR") + "/trishot-scores";
        if (db_) {
            const std::string settings = dataDir_ + "/settings.ini";
            // Port 0 lets the kernel pick a free port, which the parent then learns from the log.
            execl(program.c_str(), program.c_str(), "--db", db_->Url().c_str(), "--settings",
                  settings.c_str(), "--listen", "127.0.0.1:0", static_cast<char*>(nullptr));
        }
        execl(program.c_str(), program.c_str(), "--data", dataDir_.c_str(), "--listen",
              "127.0.0.1:0", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and stream buffers copied
        // from the test program, and the parent's wait for the address then runs out.
        _exit(127);
    }
    ASSERT_TRUE(WaitForLog("listening on http://127.0.0.1:")) << Log();
    const std::string text = Log();
    const std::size_t at = text.rfind("127.0.0.1:");
    port_ = std::stoi(text.substr(at + 10));
}

void BoardProcess::Kill(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    int status = 0;
    // Blocks until the server has ended, so the signal must be one that ends it. Resetting pid_
    // afterwards keeps a later call from signalling a process that got the same id.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

// Bound to the port of the latest Start. A client made before a restart still points at the old
// one.
httplib::Client BoardProcess::Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(60, 0);
    return client;
}

std::string BoardProcess::Log() const {
    const std::string text = Slurp(dataDir_ + "/server.log");
    return text.size() > logFrom_ ? text.substr(logFrom_) : "";
}

// Rereads the log every 20 ms, counting only text since the latest Start. Running out of patience
// just returns false, so the caller must assert on it.
bool BoardProcess::WaitForLog(const std::string& text, std::chrono::seconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
        if (Log().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

nlohmann::json BoardProcess::WaitForVerdict(std::int64_t id) {
    httplib::Client client = Client();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    nlohmann::json run;
    while (std::chrono::steady_clock::now() < until) {
        auto answer = client.Get("/api/runs/" + std::to_string(id));
        // A failed connection or another status counts as "not yet" and is tried again until the
        // 60 seconds are over.
        if (answer && answer->status == 200) {
            run = nlohmann::json::parse(answer->body);
            if (run["status"] != "queued") return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "run " << id << " was never verified or refused: " << run.dump() << Log();
    // The last JSON seen, still "queued", or null if no answer was ever read.
    return run;
}
