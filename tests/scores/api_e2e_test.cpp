// The board's API against the built server on 127.0.0.1 over a fresh SQLite folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "board_process.h"
#include "raw_socket.h"
#include "replay_crafting.h"

namespace {

using nlohmann::json;

struct Posted {
    int status = 0;
    json body;
};

Posted Upload(BoardProcess& board, const std::string& name, const std::vector<std::uint8_t>& file) {
    httplib::Client client = board.Client();
    httplib::Params params{{"name", name}};
    auto answer = client.Post(("/api/runs?" + httplib::detail::params_to_query_str(params)).c_str(),
                              AsText(file), "application/octet-stream");
    if (!answer) return {};
    return {answer->status, answer->body.empty() ? json() : json::parse(answer->body)};
}

std::int64_t UploadedId(BoardProcess& board, const std::string& name,
                        const std::vector<std::uint8_t>& file) {
    const Posted posted = Upload(board, name, file);
    EXPECT_EQ(posted.status, 202) << posted.body.dump();
    return posted.body.value("id", std::int64_t{0});
}

json Ranked(BoardProcess& board, const std::string& query) {
    auto answer = board.Client().Get(("/api/runs" + query).c_str());
    EXPECT_TRUE(answer && answer->status == 200);
    return answer ? json::parse(answer->body) : json();
}

// The iteration `trishot --headless --replay` reports a divergence at.
std::string BareDivergence(const std::vector<std::uint8_t>& file) {
    const std::string dir = FreshFolder("bare");
    {
        std::FILE* out = std::fopen((dir + "/run.tsreplay").c_str(), "wb");
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    }
    const std::string command = "XDG_RUNTIME_DIR=" + dir + " " + std::getenv("TRISHOT_BINARY") +
                                " --headless --replay " + dir + "/run.tsreplay 2>" + dir + "/err";
    std::system(command.c_str());
    std::FILE* err = std::fopen((dir + "/err").c_str(), "rb");
    char line[512] = {};
    if (err) {
        std::fgets(line, sizeof line, err);
        std::fclose(err);
    }
    std::smatch match;
    const std::string text = line;
    return std::regex_search(text, match, std::regex("diverged at iteration ([0-9]+)"))
               ? match[1].str()
               : "";
}

}  // namespace

// Three runs of different lengths: ranked by the score the game reached, paged
// with the cursor; the stage, length and file as the game and the upload have them.
TEST(BoardApi, RanksVerifiedRunsByTheGamesScore) {
    BoardProcess board(FreshFolder("ranks"));
    board.Start();
    const auto shortRun = RecordedRun(1500);
    const auto wholeGame = RecordedRun(0);
    const auto middle = RecordedRun(5000);
    const std::int64_t a = UploadedId(board, "short run", shortRun);
    const std::int64_t b = UploadedId(board, "whole-game", wholeGame);
    const std::int64_t c = UploadedId(board, "mid_way.2", middle);
    // The header claims far more than the game reaches: the board shows the game's score.
    const auto boasting =
        Altered(RecordedRun(3000), [](Journal& j) { j.header.bestScore = 999990; });
    const std::int64_t d = UploadedId(board, "boaster", boasting);
    for (std::int64_t id : {a, b, c, d}) EXPECT_EQ(board.WaitForVerdict(id)["status"], "verified");

    const json first = Ranked(board, "?order=score&limit=2");
    ASSERT_EQ(first["runs"].size(), 2u);
    EXPECT_EQ(first["runs"][0]["id"], b);
    EXPECT_EQ(first["runs"][0]["score"], 820);
    EXPECT_EQ(first["runs"][0]["stage"], 4);
    EXPECT_EQ(first["runs"][0]["iterations"], 7868);
    EXPECT_EQ(first["runs"][0]["duration_ms"], 7868 * 1000 / 60);
    EXPECT_EQ(first["runs"][0]["name"], "whole-game");
    EXPECT_EQ(first["runs"][1]["id"], c);
    ASSERT_TRUE(first["next"].is_string());
    const json second =
        Ranked(board, "?order=score&limit=2&after=" + first["next"].get<std::string>());
    ASSERT_EQ(second["runs"].size(), 2u);
    EXPECT_EQ(second["runs"][0]["id"], d);
    EXPECT_EQ(second["runs"][0]["score"], 400);
    EXPECT_EQ(second["runs"][1]["id"], a);
    EXPECT_TRUE(second["next"].is_null());

    auto replay = board.Client().Get(("/api/runs/" + std::to_string(b) + "/replay").c_str());
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->body, AsText(wholeGame));
    for (const char* bad : {"?order=name", "?limit=0", "?limit=101", "?limit=x", "?after=9.x"}) {
        auto answer = board.Client().Get((std::string("/api/runs") + bad).c_str());
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400) << bad;
    }
}

// Refused runs say why, in words, and are never ranked.
TEST(BoardApi, RefusesWhatDoesNotPlayBackWithTheReason) {
    BoardProcess board(FreshFolder("refuses"));
    board.Start();
    const auto run = RecordedRun(3000);
    auto damaged = run;
    damaged[damaged.size() / 2] ^= 0x5a;
    const auto diverging = Altered(run, [](Journal& j) {
        AnswerRuns pad;
        for (const AnswerRun& r : j.pad.runs) {
            for (std::uint64_t i = 0; i < r.count; ++i) pad.Append(r.value);
        }
        // Fire held through the middle of the run instead of whatever was held.
        AnswerRuns changed;
        std::uint64_t at = 0;
        for (const AnswerRun& r : pad.runs) {
            for (std::uint64_t i = 0; i < r.count; ++i, ++at)
                changed.Append(at > 1000 && at < 1400 ? r.value ^ 0x10 : r.value);
        }
        j.pad = changed;
    });
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        std::string reason;  // a pattern the reason must match
    };
    const std::string bare = BareDivergence(diverging);
    ASSERT_FALSE(bare.empty());
    const Case cases[] = {
        {"diverging", diverging, "diverged at iteration " + bare + ": .*"},
        {"damaged", damaged, "the file is damaged: .+"},
        {"not a replay", {'h', 'e', 'l', 'l', 'o'}, "the file is damaged: .+"},
        {"another version", Altered(run, [](Journal& j) { j.header.gameVersion = "0.0.1"; }),
         "made with version 0\\.0\\.1; this board plays " TRISHOT_PROJECT_VERSION},
        {"over two hours", Altered(run, [](Journal& j) { j.header.iterations = 432001; }),
         "over the limits: .*432000.*"},
        {"a final score it never reached",
         Altered(run, [](Journal& j) { j.header.final.score = 999990; }),
         "diverged at iteration 3000: the final summary differs"},
    };
    for (const Case& c : cases) {
        const std::int64_t id = UploadedId(board, "refused", c.file);
        const json verdict = board.WaitForVerdict(id);
        EXPECT_EQ(verdict["status"], "refused") << c.what;
        EXPECT_TRUE(std::regex_match(verdict.value("reason", ""), std::regex(c.reason)))
            << c.what << ": " << verdict.dump();
    }
    EXPECT_TRUE(Ranked(board, "")["runs"].empty());
}

// The same file twice is 409 with the first id; only the run's key (or the
// operator's token) deletes it.
TEST(BoardApi, DuplicatesAndDeletes) {
    const std::string token = "operator-token-0123456789";
    BoardProcess board(FreshFolder("deletes"), {"admin_token = " + token});
    board.Start();
    const auto run = RecordedRun(1500);
    const Posted first = Upload(board, "first", run);
    ASSERT_EQ(first.status, 202);
    const std::int64_t id = first.body["id"];
    const std::string key = first.body["key"];
    const Posted again = Upload(board, "second", run);
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.body["id"], id);
    EXPECT_FALSE(again.body.contains("key"));

    // 413 from the Content-Length alone, before the body is sent: with the default 30 s for a
    // body, a server that waited for it would not have answered within the 5 s waited here.
    {
        RawConnection connection(board.Port());
        ASSERT_TRUE(
            connection.Send("POST /api/runs?name=big HTTP/1.1\r\nHost: x\r\n"
                            "Content-Length: 1048577\r\n\r\n"));
        bool closed = false;
        const std::string answer = connection.ReadUntilClosed(5000, closed);
        EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
        EXPECT_TRUE(closed);
    }
    const std::string path = "/api/runs/" + std::to_string(id);
    httplib::Client client = board.Client();
    struct Attempt {
        httplib::Headers headers;
        int status;
    };
    const Attempt attempts[] = {
        {{}, 401},
        {{{"Authorization", "Bearer " + std::string(64, '0')}}, 403},
        {{{"Authorization", "Bearer " + key.substr(1)}}, 403},
        {{{"Authorization", "Basic " + key}}, 401},
        {{{"Authorization", "Bearer " + key}}, 204},
        {{{"Authorization", "Bearer " + key}}, 404},
    };
    for (const Attempt& attempt : attempts) {
        auto answer = client.Delete(path.c_str(), attempt.headers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, attempt.status);
    }
    auto gone = client.Get(path.c_str());
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 404);
    // Gone, the same file may come again; the operator's token deletes any run.
    const Posted back = Upload(board, "back", run);
    ASSERT_EQ(back.status, 202);
    auto byOperator =
        client.Delete(("/api/runs/" + std::to_string(back.body["id"].get<std::int64_t>())).c_str(),
                      {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(byOperator);
    EXPECT_EQ(byOperator->status, 204);
}

// Sizes, names, rates and slow clients.
TEST(BoardApi, RefusesHostileRequests) {
    BoardProcess board(
        FreshFolder("hostile"),
        {"uploads_per_minute = 12", "header_timeout_ms = 300", "body_timeout_ms = 300"});
    board.Start();
    const auto run = RecordedRun(1500);

    // Sent whole, 1 MiB + 1 is still 413, and 1 MiB exactly is taken (and refused later).
    EXPECT_EQ(Upload(board, "big", std::vector<std::uint8_t>((1 << 20) + 1, 'x')).status, 413);
    EXPECT_EQ(Upload(board, "limit", std::vector<std::uint8_t>(1 << 20, 'x')).status, 202);

    for (const char* name : {"", "a234567890123456789012345", "<script>", "a/b", "tab\there",
                             "caf\xc3\xa9", "semi;colon", "quote\""}) {
        EXPECT_EQ(Upload(board, name, run).status, 422) << name;
    }
    EXPECT_EQ(Upload(board, "a23456789012345678901234", {}).status, 422);

    // Headers that never end, and a body that stops: both cut off.
    {
        RawConnection connection(board.Port());
        ASSERT_TRUE(connection.Send("GET /api/runs HTTP/1.1\r\nHost: x\r\n"));
        bool closed = false;
        connection.ReadUntilClosed(10000, closed);
        EXPECT_TRUE(closed);
    }
    {
        RawConnection connection(board.Port());
        ASSERT_TRUE(
            connection.Send("POST /api/runs?name=slow HTTP/1.1\r\nHost: x\r\n"
                            "Content-Length: 100\r\n\r\n0123456789"));
        bool closed = false;
        const std::string answer = connection.ReadUntilClosed(10000, closed);
        EXPECT_TRUE(closed);
        EXPECT_EQ(answer.find("202"), std::string::npos) << answer;
    }
    // Every upload that reached the handler counts towards the address's minute, refused ones
    // included: ten so far (the one taken, eight bad names, one empty), so two more of twelve.
    int accepted = 0;
    int limited = 0;
    for (int i = 0; i < 6; ++i) {
        const int status =
            Upload(board, "rate", std::vector<std::uint8_t>(10, static_cast<std::uint8_t>(i)))
                .status;
        accepted += status == 202;
        limited += status == 429;
    }
    EXPECT_EQ(accepted, 2);
    EXPECT_EQ(limited, 4);
    // A normal request is still answered.
    auto answer = board.Client().Get("/api/runs");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}
