// What an operator's limits refuse, against the built server: an address another
// board holds, a connection over the cap, and runs that take a verifier too
// long, too much CPU or its life again and again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "board_process.h"
#include "raw_socket.h"

namespace {

// The verifier the log last says was started.
int LastVerifier(BoardProcess& board) {
    EXPECT_TRUE(board.WaitForLog("verifier 1: started (process "));
    const std::string log = board.Log();
    const std::regex started("started \\(process ([0-9]+)\\)");
    int pid = -1;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), started);
         it != std::sregex_iterator(); ++it)
        pid = std::stoi((*it)[1]);
    return pid;
}

// A signal for one verifier: a pid not read from the log (-1, or 0) would
// signal every process of the user, or the test's own group, and a SIGSTOP
// there halts the whole test run.
void SignalVerifier(int pid, int signal) {
    if (pid <= 1) {
        ADD_FAILURE() << "no verifier's process id to send signal " << signal << " to";
        return;
    }
    ::kill(pid, signal);
}

std::int64_t Uploaded(BoardProcess& board, const std::vector<std::uint8_t>& file) {
    auto answer =
        board.Client().Post("/api/runs?name=limits", AsText(file), "application/octet-stream");
    EXPECT_TRUE(answer && answer->status == 202);
    return answer && answer->status == 202
               ? nlohmann::json::parse(answer->body)["id"].get<std::int64_t>()
               : 0;
}

}  // namespace

TEST(BoardLimits, APortAnotherBoardListensOnIsRefused) {
    BoardProcess first(FreshFolder("port-first"));
    first.Start();
    const std::string second = FreshFolder("port-second");
    // A second board that binds anyway serves until `timeout` ends it (status 124).
    const std::string command = "timeout 30 " + std::string(std::getenv("TRISHOT_BUILD_DIR")) +
                                "/trishot-scores --data " + second +
                                " --listen 127.0.0.1:" + std::to_string(first.Port()) + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char chunk[512];
    while (std::fgets(chunk, sizeof chunk, pipe)) said += chunk;
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 3) << said;
    EXPECT_NE(said.find("cannot listen on 127.0.0.1:" + std::to_string(first.Port()) +
                        ": Address already in use"),
              std::string::npos)
        << said;
    auto answer = first.Client().Get("/api/runs");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}

TEST(BoardLimits, AConnectionOverTheCapIsAnswered503AndClosed) {
    BoardProcess board(FreshFolder("cap"), {"max_connections = 1"});
    board.Start();
    {
        // Holds the one place: a request that has not finished its headers.
        RawConnection holder(board.Port());
        ASSERT_TRUE(holder.Send("GET /api/runs HTTP/1.1\r\n"));
        RawConnection over(board.Port());
        bool closed = false;
        const std::string answer = over.ReadUntilClosed(10000, closed);
        EXPECT_TRUE(closed);
        EXPECT_EQ(answer.rfind("HTTP/1.1 503 ", 0), 0u) << answer;
        // The one served still gets its answer.
        ASSERT_TRUE(holder.Send("Host: x\r\nConnection: close\r\n\r\n"));
        const std::string served = holder.ReadUntilClosed(10000, closed);
        EXPECT_EQ(served.rfind("HTTP/1.1 200 ", 0), 0u) << served;
    }
    // Once the place is free again, the next connection is served (its
    // thread may take a moment to end).
    int status = 0;
    for (int i = 0; i < 500 && status != 200; ++i) {
        auto answer = board.Client().Get("/api/runs");
        status = answer ? answer->status : 0;
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(status, 200);
}

TEST(BoardLimits, ARunThatPlaysPastTheWallTimeIsRefused) {
    BoardProcess board(FreshFolder("wall"), {"run_wall_seconds = 1"});
    board.Start();
    // A verifier held still never answers: the pool's clock must end it.
    SignalVerifier(LastVerifier(board), SIGSTOP);
    const std::int64_t id = Uploaded(board, RecordedRun(600));
    const nlohmann::json verdict = board.WaitForVerdict(id);
    EXPECT_EQ(verdict["status"], "refused");
    EXPECT_EQ(verdict.value("reason", ""), "over the limits: played longer than 1 s");
}

TEST(BoardLimits, ARunOverTheCpuTimeIsRefused) {
    BoardProcess board(FreshFolder("cpu"), {"run_cpu_seconds = 7", "max_attempts = 5"});
    board.Start();
    const int verifier = LastVerifier(board);
    // The verifier limits each run's CPU time from the moment it takes it.
    EXPECT_EQ(board.WaitForVerdict(Uploaded(board, RecordedRun(600)))["status"], "verified");
    std::ifstream limitsFile("/proc/" + std::to_string(verifier) + "/limits");
    const std::string limits((std::istreambuf_iterator<char>(limitsFile)),
                             std::istreambuf_iterator<char>());
    std::smatch cpu;
    ASSERT_TRUE(std::regex_search(limits, cpu, std::regex("Max cpu time +([0-9]+) "))) << limits;
    EXPECT_GE(std::stoi(cpu[1]), 8) << limits;

    // No replay the board takes plays for seconds, so the kernel's signal
    // for a run past that limit is sent by hand, during a run.
    SignalVerifier(verifier, SIGSTOP);
    const std::int64_t id = Uploaded(board, RecordedRun(700));
    ASSERT_TRUE(board.WaitForLog("plays run " + std::to_string(id) + " (attempt 1)"));
    SignalVerifier(verifier, SIGXCPU);
    SignalVerifier(verifier, SIGCONT);
    const nlohmann::json verdict = board.WaitForVerdict(id);
    EXPECT_EQ(verdict["status"], "refused");
    EXPECT_EQ(verdict.value("reason", ""), "over the limits: more than 7 s of CPU time")
        << board.Log();
    // Refused at once, not retried as a verifier's death is.
    EXPECT_EQ(board.Log().find("(attempt 2)"), std::string::npos) << board.Log();
}

TEST(BoardLimits, ARunItsVerifierDiesOnIsRefusedAfterTheAttempts) {
    // A run stored under a larger size limit than the board now has: every
    // verifier given it leaves without an answer.
    const std::string dir = FreshFolder("attempts");
    BoardProcess board(dir, {"max_attempts = 3"});
    board.Start();
    const int verifier = LastVerifier(board);
    SignalVerifier(verifier, SIGSTOP);
    const std::int64_t id = Uploaded(board, std::vector<std::uint8_t>(4096, 'x'));
    ASSERT_TRUE(board.WaitForLog("plays run " + std::to_string(id) + " (attempt 1)"));
    SignalVerifier(verifier, SIGKILL);
    board.Kill(SIGKILL);
    std::ofstream(dir + "/settings.ini") << "[board]\nmax_attempts = 3\nmax_body_bytes = 1024\n";
    board.Start();
    const nlohmann::json verdict = board.WaitForVerdict(id);
    EXPECT_EQ(verdict["status"], "refused");
    EXPECT_EQ(verdict.value("reason", ""), "the verifier stopped on this run 3 times")
        << board.Log();
    EXPECT_EQ(board.Log().find("(attempt 4)"), std::string::npos);
}

TEST(BoardLimits, ABodyRefusedUnreadStillGetsItsAnswer) {
    BoardProcess board(FreshFolder("linger"), {"max_body_bytes = 1024"});
    board.Start();
    // A client that sends its whole body before it reads: the board answers
    // 413 from the headers, and must not reset the connection under it.
    RawConnection connection(board.Port());
    const std::string chunk(64 * 1024, 'x');
    ASSERT_TRUE(
        connection.Send("POST /api/runs?name=big HTTP/1.1\r\nHost: x\r\n"
                        "Content-Length: 2000000\r\n\r\n" +
                        chunk));
    bool closed = false;
    const std::string answer = connection.ReadUntilClosed(10000, closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413 ", 0), 0u) << answer;
    // The rest of the body is still taken (and dropped).
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(connection.Send(chunk)) << i;
}
