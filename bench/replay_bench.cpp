// What recording a replay costs: the journal kit's work per main-loop
// iteration (the answers it keeps), a checkpoint (the state dump's fields and
// their checksums, taken once every 600 iterations), writing the file, and a
// chunk of the part file a run grows while it plays.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/journal/journal_recorder.h"
#include "kit/journal/part_writer.h"
#include "kit/journal/replay_file.h"
#include "null_kit.h"

namespace {

// The calls of one stage iteration that the journal keeps: messages, Escape,
// the pad (changing now and then, as a player's does) and one clock reading
// (the timed scenes read it every iteration, the stages not at all).
void OneIteration(KitBackend& kit, NullKit& real, std::uint32_t iteration) {
    benchmark::DoNotOptimize(kit.ProcessMessage());
    benchmark::DoNotOptimize(kit.IsKeyPressed(kKeyEscape));
    benchmark::DoNotOptimize(kit.GetPadInput(kPadKeyAndPad1));
    benchmark::DoNotOptimize(kit.GetTimeMs());
    kit.FlipScreen();
    if (iteration % 23 == 0) real.pad ^= kPadUp;
}

void BM_IterationWithoutRecording(benchmark::State& state) {
    NullKit kit;
    std::uint32_t iteration = 0;
    for (auto _ : state) OneIteration(kit, kit, ++iteration);
}
BENCHMARK(BM_IterationWithoutRecording);

void BM_IterationRecorded(benchmark::State& state) {
    NullKit real;
    JournalRecorder recorder(real, JournalHeader{});
    std::uint32_t iteration = 0;
    for (auto _ : state) OneIteration(recorder, real, ++iteration);
}
BENCHMARK(BM_IterationRecorded);

// One checkpoint of a loaded game in stage 1: the dump, its fields, their checksums.
void BM_Checkpoint(benchmark::State& state) {
    NullKit kit;
    ResetFrameGlobals();
    InstallKit(&kit);
    {
        ShootGame game;
        game.Load();
        game.ChangeState(kStateTitle);
        game.ChangeState(kStateStage1);
        for (int i = 0; i < 300; ++i) game.Stage1Scene();
        NullKit inner;
        JournalRecorder recorder(inner, JournalHeader{});
        std::uint64_t iteration = 0;
        for (auto _ : state) {
            const nlohmann::json dump = DumpState(game);
            std::vector<StateField> fields;
            for (const auto& [name, value] : dump.items()) fields.push_back({name, value.dump()});
            iteration += kCheckpointEvery;
            recorder.AfterIteration(iteration, fields);
        }
    }
    InstallKit(nullptr);
    ResetFrameGlobals();
}
BENCHMARK(BM_Checkpoint);

// Encoding a whole game's journal (a play-through is about 8,000 iterations).
void BM_EncodeWholeGame(benchmark::State& state) {
    NullKit real;
    JournalRecorder recorder(real, JournalHeader{});
    for (std::uint32_t i = 1; i <= 8000; ++i) OneIteration(recorder, real, i);
    std::size_t size = 0;
    for (auto _ : state) size = EncodeReplay(recorder.Recorded()).size();
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodeWholeGame);

// A recording's part file, a chunk of a second's answers (60 iterations) at a
// time. On the frame: taking what is new and queueing it for the writer
// thread. On the writer thread (measured here by waiting for it): encoding,
// appending and flushing the chunk to the disk of the temporary folder.
void PartChunks(benchmark::State& state, bool waitForTheDisk) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "trishot_bench_part.tsreplay.part";
    std::filesystem::remove(path);
    NullKit real;
    JournalRecorder recorder(real, JournalHeader{});
    std::int64_t now = 0;
    std::uint32_t iteration = 0;
    {
        PartWriter part(
            path.string(), JournalHeader{}, [&] { return now; }, 1);
        part.Drain();
        for (auto _ : state) {
            state.PauseTiming();
            for (int i = 0; i < 60; ++i) OneIteration(recorder, real, ++iteration);
            ++now;
            state.ResumeTiming();
            part.AfterIteration(recorder, iteration, RunSummary{}, 0);
            if (waitForTheDisk) part.Drain();
        }
        part.Discard();
    }
}
void BM_PartChunkOnTheFrame(benchmark::State& state) {
    PartChunks(state, false);
}
BENCHMARK(BM_PartChunkOnTheFrame);
void BM_PartChunkToTheDisk(benchmark::State& state) {
    PartChunks(state, true);
}
BENCHMARK(BM_PartChunkToTheDisk)->UseRealTime();

}  // namespace
