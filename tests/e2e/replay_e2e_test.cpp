// Replays through the built binary: exact playback, refusals of damaged files,
// divergence, and the committed replay recorded in a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "kit/journal/recording_part.h"
#include "kit/journal/replay_file.h"
#include "run_trishot.h"

namespace {

const std::string kScript = std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/play_through_seed1.txt";

// Reads raw bytes, white space included. A file that cannot be opened gives an empty vector, not
// an error.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// A replay that does not decode marks the test as failed but does not stop it: the caller goes on
// with an empty Journal.
Journal Decode(const std::string& path) {
    DecodedReplay decoded = DecodeReplay(ReadBytes(path));
    if (decoded.error) ADD_FAILURE() << decoded.error->message;
    return decoded.journal.value_or(Journal{});
}

// A recorded headless run of `frames` iterations through the play-through script.
class ReplayRun : public ::testing::Test {
  protected:
    // Call this first in a test: it sets `dir` and `replay`, which the rest of the test uses. The
    // folder carries the test's name, so tests of this fixture do not empty each other's. The
    // ASSERT leaves only this function; the calling test still runs on after a failed recording.
    void Record(int frames) {
        dir = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        replay = dir + "/run.tsreplay";
        RunResult run = RunTrishot({"--headless", "--seed", "1", "--input", kScript, "--frames",
                                    std::to_string(frames), "--record", replay, "--dump",
                                    dir + "/recorded.json"});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    std::string dir;
    std::string replay;
};

TEST_F(ReplayRun, AHeadlessRecordingPlaysBackExactlyAndTheSameEachTime) {
    Record(1300);
    for (const char* name : {"first.json", "second.json"}) {
        RunResult run = RunTrishot({"--headless", "--replay", replay, "--dump", dir + "/" + name});
        ASSERT_EQ(run.status, 0) << run.err;
        // A playback that matches to its end prints nothing, not even a warning.
        EXPECT_EQ(run.err, "");
    }
    const std::string recorded = ReadFile(dir + "/recorded.json");
    EXPECT_EQ(ReadDump(dir + "/first.json").size(), 1300u);
    // Compared as text, so a difference in any field of any iteration, or in the formatting,
    // fails.
    EXPECT_EQ(ReadFile(dir + "/first.json"), recorded);
    EXPECT_EQ(ReadFile(dir + "/second.json"), recorded);
    // Checkpoints after iterations 600 and 1200; the seed chosen for the run.
    Journal journal = Decode(replay);
    ASSERT_EQ(journal.checkpoints.size(), 2u);
    EXPECT_EQ(journal.header.seed, 1u);
    EXPECT_EQ(journal.header.mode, RecordedMode::kHeadless);
    EXPECT_EQ(journal.header.iterations, 1300u);
}

TEST_F(ReplayRun, FramesDumpAndScreenshotsWorkDuringPlayback) {
    Record(700);
    // The 100 frames end the playback before the recording's 700 iterations and before its first
    // checkpoint at 600, and that early end must still give status 0.
    RunResult run = RunTrishot({"--headless", "--replay", replay, "--frames", "100", "--dump",
                                dir + "/part.json", "--screenshot", "50:" + dir + "/shot.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadDump(dir + "/part.json").size(), 100u);
    EXPECT_TRUE(std::filesystem::exists(dir + "/shot.png"));
}

TEST_F(ReplayRun, DamagedFilesAreRefusedAtStartUpWithTheReason) {
    Record(700);
    const std::vector<std::uint8_t> good = ReadBytes(replay);
    // The cases below cut at up to 30 bytes, flip byte 25 and count 20 back from the end; this
    // keeps all of those inside the file.
    ASSERT_GT(good.size(), 40u);
    // `size` must not exceed good.size().
    auto cut = [&](std::size_t size) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + size);
    };
    // XOR with a mask that is not zero changes the byte whatever it held, so a flip can never
    // leave the file as it was.
    auto flip = [&](std::size_t at) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] ^= 0x5A;
        return bytes;
    };
    // Changed in the decoded journal and encoded again below, so the version is the only thing
    // wrong with the file.
    Journal other = Decode(replay);
    other.header.gameVersion = "0.0.1";
    // The run as the part file of a run that died after its last iteration
    // holds it (its window-closing answer is never in a chunk), and as the cut
    // replay finished from that part.
    const Journal recorded = Decode(replay);
    // One chunk stands for the whole run: its iteration count, final summary and best score come
    // from the header, its answers from the journal.
    PartChunk whole{recorded.header.iterations, recorded.header.final, recorded.header.bestScore,
                    recorded};
    whole.answers.messages.runs.pop_back();
    // A part file is its start followed by chunks; here there is exactly one.
    std::vector<std::uint8_t> part = EncodePartStart(recorded.header);
    const std::vector<std::uint8_t> chunk = EncodePartChunk(whole);
    part.insert(part.end(), chunk.begin(), chunk.end());
    const std::vector<std::uint8_t> cutReplay = EncodeReplay(*DecodeReplay(part).journal);
    // Drops `less` bytes from the end. With 1 the chunk lacks its last byte; with chunk.size() - 3
    // only the first three bytes of the chunk remain.
    auto tornPart = [&](std::size_t less) {
        return std::vector<std::uint8_t>(part.begin(), part.end() - less);
    };
    std::vector<std::uint8_t> partFlipped = part;
    // The chunk was appended last, so a byte near the end belongs to it and not to the part's
    // start.
    partFlipped[part.size() - 20] ^= 0x5A;
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string says;
        // Most cases are refusals, so 2 is the default; the two files that play to their cut give
        // 0 themselves.
        int status = 2;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"cut in the magic word", cut(5), "truncated"},
        {"cut in the preamble", cut(12), "truncated"},
        {"cut in the header", cut(30), "truncated"},
        {"cut in the middle", cut(good.size() / 2), "truncated"},
        {"missing its last byte", cut(good.size() - 1), "truncated"},
        {"a byte flipped in the body", flip(good.size() - 20), "damaged"},
        {"a byte flipped in the header", flip(25), "damaged"},
        {"wrong magic word", flip(0), "magic"},
        {"a future version", flip(8), "newer Trishot"},
        {"another game version", EncodeReplay(other), "Trishot 0.0.1"},
        {"a dead run's part file", part, "the recording ends at iteration 700", 0},
        {"its cut replay", cutReplay, "the recording ends at iteration 700", 0},
        {"a part file torn in its chunk", tornPart(1), "no whole chunk"},
        {"a part file torn in its chunk's frame", tornPart(chunk.size() - 3), "no whole chunk"},
        {"a part file whose chunk is damaged", partFlipped, "fails its checksum"},
        {"a cut replay torn", {cutReplay.begin(), cutReplay.end() - 1}, "truncated"},
        {"a cut replay with a byte flipped",
         [&] {
             // Works on a copy because `flip` only knows the bytes of `good`.
             std::vector<std::uint8_t> bytes = cutReplay;
             bytes[bytes.size() - 20] ^= 0x5A;
             return bytes;
         }(),
         "damaged"},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/damaged.tsreplay";
        WriteBytes(path, c.bytes);
        RunResult run = RunTrishot({"--headless", "--replay", path});
        // Status 4 is fair for a flipped byte that still parses; this format's checksum
        // catches every one, so a flip gives 2 as well. A part file or cut replay that
        // is whole plays to its cut: status 0.
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        // Checked for the files that play as well: they must say on stderr where the recording
        // ends, 700 being the count given to Record.
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
        // A refusal must also name the file it refuses.
        if (c.status != 0) {
            EXPECT_NE(run.err.find(path), std::string::npos) << c.name << ": " << run.err;
        }
    }
    RunResult missing = RunTrishot({"--headless", "--replay", dir + "/none.tsreplay"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
}

TEST_F(ReplayRun, APlaybackThatPartsFromItsReplayStopsWithStatusFour) {
    Record(700);
    // Another seed: other enemies come, so the state differs by the first checkpoint.
    Journal journal = Decode(replay);
    // The header is changed before encoding, so the file is still well formed: it gets past
    // start-up and fails in playback with 4, not as damaged with 2.
    journal.header.seed += 1;
    WriteBytes(replay, EncodeReplay(journal));
    RunResult run = RunTrishot({"--headless", "--replay", replay, "--dump", dir + "/out.json"});
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.err.find("replay diverged at iteration 600"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("zako"), std::string::npos) << run.err;
    // The dump keeps every iteration up to the checkpoint that failed, and none after it.
    EXPECT_EQ(ReadDump(dir + "/out.json").size(), 600u);

    // A final summary that differs is caught at the end.
    journal = Decode(replay);
    // The file read back holds the seed raised above, so this returns it from 2 to 1. The run then
    // matches its checkpoint at 600, and only the final score, 10 too high, differs at iteration
    // 700.
    journal.header.seed -= 1;
    journal.header.final.score += 10;
    WriteBytes(replay, EncodeReplay(journal));
    run = RunTrishot({"--headless", "--replay", replay});
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.err.find("replay diverged at iteration 700"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("score"), std::string::npos) << run.err;
}

TEST(Replay, AFileThatCannotBeWrittenGetsOneWarningAndThePlayGoesOn) {
    RunResult run = RunTrishot(
        {"--headless", "--frames", "10", "--record", "/nonexistent/folder/run.tsreplay"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("warning: cannot write the replay /nonexistent/folder/run.tsreplay"),
              std::string::npos)
        << run.err;
    // Searches again from just past the first "warning"; npos means there is no second one.
    // Without a first, npos + 1 wraps to 0 and this check passes too, so the one above is what
    // proves the warning came.
    EXPECT_EQ(run.err.find("warning", run.err.find("warning") + 1), std::string::npos) << run.err;
}

// Recorded in a real window under Xvfb by tests/e2e/record_in_xvfb.sh.
TEST(Replay, TheCommittedReplayReachesTheFirstBossAndPlaysBack) {
    const std::string dir = MakeTempDir("committed-replay");
    RunResult run =
        RunTrishot({"--headless", "--replay",
                    std::string(TRISHOT_SOURCE_DIR) + "/tests/replays/first_boss.tsreplay",
                    "--dump", dir + "/dump.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dump = ReadDump(dir + "/dump.json");
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(dump.empty());
    const auto& last = dump.back();
    // State 2 is stage 1; only the last iteration is looked at, as the recording ends during the
    // boss fight.
    EXPECT_EQ(last["state"], 2);
    EXPECT_GT(last["sceneFrames"], 2700);
    EXPECT_LT(last["firstBoss"]["life"], 15);
}

}  // namespace
