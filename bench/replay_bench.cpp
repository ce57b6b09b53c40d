// What recording a replay costs: the journal kit's work per main-loop
// iteration (the answers it keeps), a checkpoint (the state dump's fields and
// their checksums, taken once every 600 iterations), and writing the file.
#include <benchmark/benchmark.h>

#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/journal/journal_recorder.h"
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

}  // namespace
