// A recording's part file: a run over the recording double writes chunks on
// the writer thread; what a crash leaves (a file torn at any byte, a chunk
// damaged anywhere) gives back the whole chunks before it and never reads the
// rest as data, and the cut replay plays to its last iteration and ends
// cleanly. Runs in the sanitizer build too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "frame/frame_clock.h"
#include "frame/game_frame.h"
#include "kit/journal/byte_codec.h"
#include "kit/journal/journal_player.h"
#include "kit/journal/part_writer.h"
#include "kit/journal/recording_part.h"
#include "kit/sys/part_file.h"
#include "support/recording_kit.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kChunkIterations = 100;

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<StateField> State() {
    return {{"frame", std::to_string(FrameCount)}, {"half", std::to_string(FrameCount / 2)}};
}

RunSummary SummaryAt(std::uint64_t iteration) {
    return {static_cast<std::int64_t>(iteration) * 10, 3, static_cast<std::int32_t>(iteration)};
}

// Runs the frame over `kit`; the state each iteration saw (its clock reading).
std::vector<int> RunFrame(KitBackend& kit, const std::function<void()>& afterFrame) {
    ResetFrameGlobals();
    InstallKit(&kit);
    GameFrame frame;
    std::vector<int> seen;
    frame.afterFrame = [&] {
        seen.push_back(GetTimeMs());
        afterFrame();
    };
    frame.Run();
    InstallKit(nullptr);
    return seen;
}

// A run that dies: the window would close at flip 1400, but the writer is
// dropped without Discard, as a killed process leaves its part. A chunk falls
// due every 100 iterations on the writer's clock.
class RecordingPart : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = ::testing::TempDir() + "/recording_part_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir + "/run.tsreplay.part";
    }
    void Record() {
        RecordingKit real;
        real.msPerFlip = 17;
        real.padScript = [](std::uint32_t flips) { return flips == 60 ? kPadButton1 : 0; };
        real.closeAtFlip = 1400;
        JournalHeader header;
        header.gameVersion = "9.9.9";
        header.seed = 77;
        header.startedAt = 1797387633;
        JournalRecorder recorder(real, header);
        ResetFrameGlobals();  // the writer's clock reads FrameCount from its start
        {
            PartWriter part(
                path, header, [] { return std::int64_t{FrameCount}; }, kChunkIterations);
            recorded = RunFrame(recorder, [&] {
                recorder.AfterIteration(FrameCount, State());
                part.AfterIteration(recorder, FrameCount, SummaryAt(FrameCount), 5);
                if (FrameCount % kChunkIterations == 0) atChunks.push_back(recorder.Recorded());
            });
            part.Drain();
            EXPECT_EQ(part.Error(), "");
        }
        bytes = ReadBytes(path);
        // Where each chunk ends: the start first.
        std::size_t at = kPartPreambleBytes;
        while (at + kChunkFrameBytes <= bytes.size()) {
            ByteReader frame(bytes.data() + at, 4);
            at += kChunkFrameBytes + frame.U32();
            ends.push_back(at);
        }
        ASSERT_EQ(ends.back(), bytes.size());
        ASSERT_EQ(ends.size(), atChunks.size() + 1);
    }
    // The whole chunks of answers that end within the first `size` bytes.
    std::size_t WholeChunks(std::size_t size) const {
        std::size_t whole = 0;
        for (std::size_t i = 1; i < ends.size(); ++i) whole += ends[i] <= size ? 1 : 0;
        return ends[0] <= size ? whole : 0;
    }
    // The recovered journal is the run's journal as it was when its last chunk was taken.
    void ExpectTheRunUpToChunk(const RecoveredPart& recovered, std::size_t chunks) {
        ASSERT_EQ(recovered.chunks, chunks);
        if (chunks == 0) {
            EXPECT_FALSE(recovered.journal);
            return;
        }
        ASSERT_TRUE(recovered.journal);
        Journal expected = atChunks[chunks - 1];
        const std::uint64_t iterations = chunks * kChunkIterations;
        expected.header.iterations = iterations;
        expected.header.final = SummaryAt(iterations);
        expected.header.bestScore = 5;
        expected.header.cutShort = true;
        EXPECT_EQ(*recovered.journal, expected) << chunks;
    }

    std::string dir, path;
    std::vector<int> recorded;
    std::vector<Journal> atChunks;
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> ends;
};

TEST_F(RecordingPart, AWholePartGivesTheRunUpToItsLastChunkAndThatPlaysToItsEnd) {
    Record();
    ASSERT_EQ(atChunks.size(), 13u);  // 1371 iterations, a chunk every 100
    const RecoveredPart recovered = RecoverPart(bytes);
    EXPECT_EQ(recovered.stoppedBecause, "");
    ExpectTheRunUpToChunk(recovered, 13);

    RecordingKit other;
    other.msPerFlip = 5;
    JournalPlayer player(other, *recovered.journal);
    const std::vector<int> replayed =
        RunFrame(player, [&] { player.AfterIteration(FrameCount, State()); });
    player.Finish(FrameCount, SummaryAt(FrameCount));
    EXPECT_TRUE(player.ReachedTheCut());
    EXPECT_FALSE(player.Diverged()) << player.Diverged()->what;
    ASSERT_EQ(replayed.size(), 1300u);
    EXPECT_TRUE(std::equal(replayed.begin(), replayed.end(), recorded.begin()));
}

// A cut replay is checked as a whole one: its last state, its checkpoints, and
// that every answer was used; a whole replay's end is not a cut.
TEST_F(RecordingPart, ACutReplayThatPartsFromTheGameStillDiverges) {
    Record();
    struct Case {
        const char* name;
        std::function<void(Journal&)> change;
        std::uint64_t summaryShift;
        const char* what;  // "" for a clean cut
    };
    const std::vector<Case> cases = {
        {"as recovered", [](Journal&) {}, 0, ""},
        {"another last state", [](Journal&) {}, 1, "the final summary differs"},
        {"a checkpoint differs", [](Journal& j) { j.checkpoints[1].fieldSums[1] ^= 1; }, 0,
         "the state differs at a checkpoint"},
        {"a pad answer more", [](Journal& j) { j.pad.Append(kPadUp); }, 0,
         "the game ended with answers of the replay left over"},
        {"not marked cut", [](Journal& j) { j.header.cutShort = false; }, 0,
         "the game went on after the replay's last iteration"},
    };
    for (const Case& c : cases) {
        Journal journal = *RecoverPart(bytes).journal;
        c.change(journal);
        RecordingKit other;
        JournalPlayer player(other, journal);
        RunFrame(player, [&] { player.AfterIteration(FrameCount, State()); });
        player.Finish(FrameCount, SummaryAt(FrameCount + c.summaryShift));
        EXPECT_EQ(player.ReachedTheCut(), std::string(c.what).empty()) << c.name;
        EXPECT_EQ(player.Diverged() ? player.Diverged()->what : "", c.what) << c.name;
    }
}

// The crash may cut the file at any byte: only whole chunks are kept.
TEST_F(RecordingPart, AFileTornAtAnyByteKeepsItsWholeChunks) {
    Record();
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
        const RecoveredPart recovered =
            RecoverPart(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + size));
        ExpectTheRunUpToChunk(recovered, WholeChunks(size));
        if (HasFailure()) FAIL() << "torn at " << size;
        const bool atAnEnd =
            size == kPartPreambleBytes || std::find(ends.begin(), ends.end(), size) != ends.end();
        EXPECT_EQ(recovered.stoppedBecause.empty(), atAnEnd && recovered.journal) << size;
    }
}

// A byte changed anywhere ends the usable part at the chunk that holds it.
TEST_F(RecordingPart, ADamagedByteEndsThePartAtItsChunk) {
    Record();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::vector<std::uint8_t> damaged = bytes;
        damaged[i] ^= 0x5A;
        const RecoveredPart recovered = RecoverPart(damaged);
        ExpectTheRunUpToChunk(recovered, WholeChunks(i));
        if (HasFailure()) FAIL() << "damaged at " << i;
        EXPECT_FALSE(recovered.stoppedBecause.empty()) << i;
    }
    std::vector<std::uint8_t> longer = bytes;
    longer.insert(longer.end(), {1, 2, 3});
    ExpectTheRunUpToChunk(RecoverPart(longer), 13);
    EXPECT_NE(RecoverPart(longer).stoppedBecause.find("torn"), std::string::npos);
}

// Chunks whose frame and checksum are right but whose answers cannot follow
// the ones before: they end the part there, and nothing of them is kept.
TEST(RecordingPartChunks, AnswersThatCannotFollowEndThePart) {
    JournalHeader header;
    header.gameVersion = "9.9.9";
    auto chunk = [](std::uint64_t iterations, std::uint64_t messages) {
        PartChunk c;
        c.iterations = iterations;
        c.summary = {10, 2, 3};
        c.answers.clock = {1, 2};
        c.answers.pad.Append(4);
        c.answers.keys.Append(0);
        c.answers.messages.runs = {{0, messages}};
        return c;
    };
    PartChunk good = chunk(10, 10);
    PartChunk checkpointed = chunk(20, 10);
    checkpointed.answers.checkpointFields = {"frame"};
    checkpointed.answers.checkpoints = {{12, {7}}};
    struct Case {
        const char* name;
        PartChunk next;
        const char* says;  // "" when it is kept
    };
    PartChunk closed = chunk(30, 9);
    closed.answers.messages.runs.push_back({-1, 1});
    PartChunk renamed = chunk(30, 10);
    renamed.answers.checkpointFields = {"score"};
    renamed.answers.checkpoints = {{24, {7}}};
    PartChunk backwards = renamed;
    backwards.answers.checkpointFields = {"frame"};
    backwards.answers.checkpoints = {{12, {7}}};
    PartChunk beyond = backwards;
    beyond.answers.checkpoints = {{31, {7}}};
    PartChunk unnamed = backwards;
    unnamed.answers.checkpointFields.clear();
    unnamed.answers.checkpoints = {{24, {}}};
    PartChunk overflowing = chunk(30, 10);
    overflowing.answers.pad.runs = {{4, ~std::uint64_t{0}}};
    const std::vector<Case> cases = {
        {"the next ten iterations", chunk(30, 10), ""},
        {"a checkpoint after the last",
         [&] {
             PartChunk c = chunk(30, 10);
             c.answers.checkpointFields = {"frame"};
             c.answers.checkpoints = {{24, {7}}};
             return c;
         }(),
         ""},
        {"the same iteration again", chunk(20, 1), "do not advance"},
        {"fewer messages than iterations", chunk(30, 9), "fewer iterations"},
        {"more messages than iterations", chunk(30, 11), "more iterations"},
        {"the window closed inside", closed, "closed the window"},
        {"the checkpoints' fields renamed", renamed, "fields changed"},
        {"a checkpoint out of order", backwards, "out of order"},
        {"a checkpoint beyond its iterations", beyond, "after its last iteration"},
        {"checkpoints without fields", unnamed, "no fields"},
        {"a pad count that overflows", overflowing, "overflows"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = EncodePartStart(header);
        for (const PartChunk& before : {good, checkpointed, c.next}) {
            const std::vector<std::uint8_t> framed = EncodePartChunk(before);
            bytes.insert(bytes.end(), framed.begin(), framed.end());
        }
        const RecoveredPart recovered = RecoverPart(bytes);
        const bool kept = std::string(c.says).empty();
        EXPECT_EQ(recovered.chunks, kept ? 3u : 2u) << c.name;
        ASSERT_TRUE(recovered.journal) << c.name;
        EXPECT_EQ(recovered.journal->header.iterations, kept ? 30u : 20u) << c.name;
        EXPECT_NE(recovered.stoppedBecause.find(c.says), std::string::npos)
            << c.name << ": " << recovered.stoppedBecause;
        if (!kept) {
            EXPECT_EQ(recovered.journal->pad.runs, (std::vector<AnswerRun>{{4, 2}})) << c.name;
        }
    }
}

// A part with no whole chunk of answers holds nothing to play: refused, as a
// damaged replay is, with the reason.
TEST(RecordingPartChunks, APartWithoutAnswersIsRefusedWithItsReason) {
    JournalHeader header;
    header.gameVersion = "9.9.9";
    const std::vector<std::uint8_t> start = EncodePartStart(header);
    std::vector<std::uint8_t> future = start;
    future[8] = 2;
    std::vector<std::uint8_t> answersFirst(start.begin(), start.begin() + kPartPreambleBytes);
    const std::vector<std::uint8_t> chunk = EncodePartChunk(PartChunk{1, {}, 0, {}});
    answersFirst.insert(answersFirst.end(), chunk.begin(), chunk.end());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"only its start", start, "no answers yet"},
        {"torn in its preamble", {start.begin(), start.begin() + 9}, "preamble"},
        {"torn in its start", {start.begin(), start.end() - 1}, "torn"},
        {"another part format", future, "version 2"},
        {"answers before the start", answersFirst, "start is damaged"},
    };
    for (const Case& c : cases) {
        const DecodedReplay decoded = DecodeReplay(c.bytes);
        ASSERT_TRUE(decoded.error) << c.name;
        EXPECT_EQ(decoded.error->problem, ReplayProblem::kDamaged) << c.name;
        EXPECT_NE(decoded.error->message.find(c.says), std::string::npos)
            << c.name << ": " << decoded.error->message;
    }
}

// The cut replay is written as version 2, which says it was cut; a whole run
// is still written as version 1, exactly as before.
TEST_F(RecordingPart, TheCutReplayIsVersionTwoAndReadsBackWhole) {
    Record();
    const Journal cut = *RecoverPart(bytes).journal;
    const std::vector<std::uint8_t> file = EncodeReplay(cut);
    EXPECT_EQ(file[8] | (file[9] << 8), 2);
    const DecodedReplay decoded = DecodeReplay(file);
    ASSERT_FALSE(decoded.error) << decoded.error->message;
    EXPECT_EQ(*decoded.journal, cut);
    // The part file itself reads as the same cut replay.
    EXPECT_EQ(*DecodeReplay(bytes).journal, cut);

    Journal whole = cut;
    whole.header.cutShort = false;
    const std::vector<std::uint8_t> wholeFile = EncodeReplay(whole);
    EXPECT_EQ(wholeFile[8] | (wholeFile[9] << 8), 1);
    EXPECT_EQ(wholeFile.size() + 1, file.size());  // the one field more
    EXPECT_EQ(*DecodeReplay(wholeFile).journal, whole);
}

TEST_F(RecordingPart, TheWriterLocksItsFileUntilItGoesAndDiscardRemovesIt) {
    JournalHeader header;
    {
        PartWriter part(
            path, header, [] { return std::int64_t{0}; }, 1);
        part.Drain();
        EXPECT_TRUE(fs::exists(path));
        EXPECT_TRUE(PartFileInUse(path));
        // Another writer never takes a name that is there.
        PartWriter second(path, header);
        second.Drain();
        EXPECT_NE(second.Error(), "");
        EXPECT_TRUE(fs::exists(path));
    }
    // Without a chunk of answers it held nothing: gone with its writer.
    EXPECT_FALSE(fs::exists(path));

    RecordingKit kit;
    JournalRecorder recorder(kit, header);
    std::int64_t now = 0;
    {
        PartWriter part(
            path, header, [&] { return now; }, 1);
        now = 1;
        recorder.ProcessMessage();
        part.AfterIteration(recorder, 1, {}, 0);
        part.Drain();
    }
    // With one it stays, for the next start to finish, and is free.
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(PartFileInUse(path));
    EXPECT_EQ(RecoverPart(ReadBytes(path)).chunks, 1u);
    fs::remove(path);
    {
        PartWriter part(
            path, header, [&] { return now; }, 1);
        now = 2;
        part.AfterIteration(recorder, 2, {}, 0);
        part.Discard();
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(PartFileInUse(path));
}

}  // namespace
