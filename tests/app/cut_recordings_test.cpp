// At a window run's start, the part files runs that died left in the replay
// folder become cut replays: once each, with one line each; a live run's part
// file, the atomic writer's temporaries and other files are left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/cut_recordings.h"
#include "app/replay_folder.h"
#include "kit/journal/part_writer.h"
#include "kit/journal/replay_file.h"
#include "support/recording_kit.h"

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kStarted = 1797387633;

class CutRecordings : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = ::testing::TempDir() + "/cut_recordings_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        header.gameVersion = "9.9.9";
        header.startedAt = kStarted;
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }
    // A part of `iterations` iterations in one chunk, its best score 1230.
    void AddChunk(PartWriter& part, JournalRecorder& recorder, std::uint64_t iterations) {
        now += 1;
        for (std::uint64_t i = 0; i < iterations; ++i) recorder.ProcessMessage();
        part.AfterIteration(recorder, iterations, RunSummary{1230, 2, 3}, 1230);
        part.Drain();
    }
    std::string Finish() {
        std::ostringstream log;
        FinishCutRecordings(dir, log);
        return log.str();
    }

    std::string dir;
    JournalHeader header;
    RecordingKit kit;
    std::int64_t now = 0;
    PartWriter::Clock clock = [this] { return now; };
};

TEST_F(CutRecordings, ADeadRunsPartBecomesACutReplayOnceAndALiveOneIsLeftAlone) {
    const std::string dead = FreePartPath(dir, kStarted);
    EXPECT_EQ(fs::path(dead).filename().string().rfind(".tsreplay.part"),
              fs::path(dead).filename().string().size() - 14);
    {
        JournalRecorder recorder(kit, header);
        PartWriter part(dead, header, clock, 1);
        AddChunk(part, recorder, 40);
    }  // the run dies: its writer never discards the part
    const std::string live = FreePartPath(dir, kStarted);
    EXPECT_NE(live, dead);  // a second run in the same second takes another name
    JournalRecorder recorder(kit, header);
    PartWriter part(live, header, clock, 1);
    AddChunk(part, recorder, 7);
    // What is not a recording's part: the atomic writer's temporaries, other files.
    const std::string others[] = {ReplayFileName(kStarted, 5) + ".part123-4", "trishot_probe.part",
                                  "notes.tsreplay.part"};
    for (const std::string& name : others) std::ofstream(dir + "/" + name) << "TRSRPART";

    const std::string said = Finish();
    const std::string cut = ReplayFileName(kStarted, 1230, kCutSuffix);
    EXPECT_NE(cut.find("_score-1230_cut.tsreplay"), std::string::npos);
    std::set<std::string> expected = {cut, fs::path(live).filename().string()};
    for (const std::string& name : others) expected.insert(name);
    EXPECT_EQ(Names(), expected);
    EXPECT_NE(said.find("up to iteration 40 is " + (fs::path(dir) / cut).string()),
              std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    const DecodedReplay replay = LoadReplay(dir + "/" + cut, "9.9.9");
    ASSERT_FALSE(replay.error) << replay.error->message;
    EXPECT_TRUE(replay.journal->header.cutShort);
    EXPECT_EQ(replay.journal->header.iterations, 40u);
    EXPECT_EQ(replay.journal->messages.Total(), 40u);
    // Nothing more to finish at the next start.
    EXPECT_EQ(Finish(), "");
    // Cut replays rotate with the rest: the newest, it leaves no room for an older one.
    std::string error;
    std::ofstream(dir + "/" + ReplayFileName(kStarted - 60, 0)) << "x";
    RotateReplayFolder(dir, 1, error);
    EXPECT_FALSE(fs::exists(dir + "/" + ReplayFileName(kStarted - 60, 0)));
    EXPECT_TRUE(fs::exists(dir + "/" + cut));
}

TEST_F(CutRecordings, APartWithNothingToPlayIsRemovedAndSaysWhy) {
    const std::string torn = FreePartPath(dir, kStarted);
    {
        JournalRecorder recorder(kit, header);
        PartWriter part(torn, header, clock, 1);
        AddChunk(part, recorder, 40);
    }
    fs::resize_file(torn, fs::file_size(torn) - 1);  // torn in its only chunk
    const std::string said = Finish();
    EXPECT_TRUE(Names().empty());
    EXPECT_NE(said.find("removed " + torn), std::string::npos) << said;
    EXPECT_NE(said.find("torn"), std::string::npos) << said;
}

}  // namespace
