// Nothing acknowledged is lost: the server killed outright during uploads,
// and a verifier killed in the middle of a run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "board_process.h"
#include "replay_crafting.h"

namespace {

// One SQL answer as text, read straight from the board's file.
std::vector<std::string> Query(const std::string& dataDir, const std::string& sql) {
    // Gives the first column of each row, with SQL null as empty text. Read-only, so a missing
    // file is an error here and is not created.
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    EXPECT_EQ(
        sqlite3_open_v2((dataDir + "/scores.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    // A failed prepare leaves the statement null, and the result is then empty. Each text is
    // copied at once because SQLite may free it on the next step.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        rows.push_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    // Finalized before the close, since sqlite3_close refuses a connection that still has
    // statements.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The process's resource limits as Linux shows them.
[[maybe_unused]] std::string ReadLimits(int pid) {
    // A process that has gone has no such file, and the answer is then empty text.
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/limits").c_str(), "r");
    std::string text;
    char line[256];
    while (file && std::fgets(line, sizeof line, file)) text += line;
    if (file) std::fclose(file);
    return text;
}

}  // namespace

TEST(BoardCrash, EveryAcknowledgedUploadSurvivesAKillAndIsVerifiedOnce) {
    BoardProcess board(FreshFolder("kill-server"), {"uploads_per_minute = 1000", "verifiers = 2"});
    board.Start();
    // One recording is enough: the 100 copies differ in startedAt, 1000000 to 1000099, so each is
    // a different file to the board.
    const auto run = RecordedRun(1500);
    std::vector<std::vector<std::uint8_t>> files;
    for (int i = 0; i < 100; ++i)
        files.push_back(Altered(run, [i](Journal& j) { j.header.startedAt = 1000000 + i; }));

    std::mutex mutex;
    std::set<std::int64_t> acknowledged;
    std::map<std::string, int> answers;  // what the uploads heard, for a failure's message
    // Counts uploads that ended in any way, failed ones too. It is atomic because the main thread
    // reads it without the lock.
    std::atomic<int> answered{0};
    std::vector<std::thread> uploaders;
    for (int i = 0; i < 100; ++i) {
        // `i` is copied because the loop changes it. The rest is shared by reference and must
        // outlive the threads, which are joined below.
        uploaders.emplace_back([&, i] {
            httplib::Client client = board.Client();
            auto answer =
                client.Post("/api/runs?name=racer", AsText(files[i]), "application/octet-stream");
            // Taken only after the answer has come, so the uploads themselves still overlap.
            std::lock_guard lock(mutex);
            ++answers[answer ? std::to_string(answer->status) + " " + answer->body
                             : httplib::to_string(answer.error())];
            if (answer && answer->status == 202)
                acknowledged.insert(nlohmann::json::parse(answer->body)["id"].get<std::int64_t>());
            ++answered;
        });
    }
    // Killed while uploads are still arriving.
    while (answered < 30) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // SIGKILL leaves the server no chance to finish anything, so a run survives only if it was
    // stored by then.
    board.Kill(SIGKILL);
    for (std::thread& uploader : uploaders) uploader.join();
    std::string heard;
    for (const auto& [what, count] : answers)
        heard += std::to_string(count) + " x " + what.substr(0, 80) + "\n";
    // The wait above ended at 30 answers of whatever kind. This asks for 30 that were 202, so that
    // the checks below have something to prove.
    ASSERT_GE(acknowledged.size(), 30u) << heard << board.Log();

    board.Start();
    // A lost run would never answer 200, and WaitForVerdict would fail the test after its 60
    // seconds.
    for (std::int64_t id : acknowledged) EXPECT_EQ(board.WaitForVerdict(id)["status"], "verified");
    // The server is stopped before its database file is read directly.
    board.Kill(SIGTERM);
    EXPECT_EQ(Query(board.DataDir(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    // One row per file, and each acknowledged run among them.
    EXPECT_EQ(Query(board.DataDir(), "SELECT COUNT(*) = COUNT(DISTINCT file_hash) FROM runs"),
              std::vector<std::string>{"1"});
    const std::vector<std::string> ids = Query(board.DataDir(), "SELECT id FROM runs");
    std::set<std::int64_t> stored;
    for (const std::string& id : ids) stored.insert(std::stoll(id));
    EXPECT_EQ(stored.size(), ids.size());
    // Only this direction is checked: a run may be stored although the kill cut off its 202, so
    // `stored` can be the larger set.
    for (std::int64_t id : acknowledged) EXPECT_EQ(stored.count(id), 1u) << id;
}

TEST(BoardCrash, ARunWhoseVerifierIsKilledGoesBackToTheQueue) {
    BoardProcess board(FreshFolder("kill-verifier"));
    board.Start();
    ASSERT_TRUE(board.WaitForLog("verifier 1: started (process "));
    std::smatch match;
    // Kept in a named string because `match` points into it.
    const std::string log = board.Log();
    ASSERT_TRUE(std::regex_search(log, match, std::regex("started \\(process ([0-9]+)\\)")));
    const int verifier = std::stoi(match[1]);
#if !defined(__SANITIZE_ADDRESS__)
    // Before it takes a run it can open nothing and holds its address space in bounds.
    // (It sets them once the media are loaded, which it does first.)
    std::string limits = ReadLimits(verifier);
    // Waits at most 3000 times 10 ms, 30 seconds, for the soft limit to read 0. The spaces are the
    // padding Linux prints.
    for (int i = 0; i < 3000 && limits.find("Max open files            0") == std::string::npos;
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        limits = ReadLimits(verifier);
    }
    EXPECT_TRUE(std::regex_search(limits, std::regex("Max open files +0 +0 ")));
    // 536870912 bytes are 512 MiB. The soft and the hard limit are both checked, since a process
    // may raise its soft limit up to the hard one.
    EXPECT_TRUE(std::regex_search(limits, std::regex("Max address space +536870912 +536870912 ")))
        << limits;
#endif
    // Held still, the verifier has the run in hand and has not answered.
    ::kill(verifier, SIGSTOP);
    httplib::Client client = board.Client();
    auto answer =
        client.Post("/api/runs?name=survivor", AsText(RecordedRun(0)), "application/octet-stream");
    ASSERT_TRUE(answer && answer->status == 202);
    const std::int64_t id = nlohmann::json::parse(answer->body)["id"];
    // This line shows that the run was handed to the stopped process. Killed any earlier, the
    // verifier would have had no run to lose.
    ASSERT_TRUE(board.WaitForLog("plays run " + std::to_string(id) + " (attempt 1)"));
    ::kill(verifier, SIGKILL);

    const nlohmann::json verdict = board.WaitForVerdict(id);
    EXPECT_EQ(verdict["status"], "verified");
    // The score of the whole play-through with seed 1, so a change to that script or to the game's
    // scoring changes this number.
    EXPECT_EQ(verdict["score"], 820);
    // A second attempt shows that the run was queued again, not answered by the first verifier.
    EXPECT_NE(board.Log().find("plays run " + std::to_string(id) + " (attempt 2)"),
              std::string::npos);
    EXPECT_EQ(board.Log().find("claim was lost"), std::string::npos);
    board.Kill(SIGTERM);
    // The retry reused the stored row and added no second one.
    EXPECT_EQ(Query(board.DataDir(), "SELECT COUNT(*) FROM runs"), std::vector<std::string>{"1"});
}
