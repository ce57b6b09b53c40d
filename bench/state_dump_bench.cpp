// Cost of one state dump line in the last boss's fight (the busiest lists).
#include <benchmark/benchmark.h>

#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "null_kit.h"

namespace {

// Brings a game into the last boss's fight once, before timing starts, for both benchmarks below.
// Neither steps the game afterwards, so each pass works on the same state. The destructor
// uninstalls the kit and resets the frame globals, leaving none of this setup to the next
// benchmark.
struct FightGame {
    NullKit kit;
    ShootGame game;
    FightGame() {
        ResetFrameGlobals();
        InstallKit(&kit);
        for (int i = 1; i < kSpeedTableSize; ++i) SpeedTable[i] = 0.9658f * static_cast<float>(i);
        game.Load();
        game.ChangeState(kStateTitle);
        game.TitleScene();
        game.ChangeState(kStateStage1);
        game.ChangeState(kStateStage3);
        game.sceneFrames = 300;
        kit.pad = kPadUp | kPadButton1;
        // Untimed frames with up and the button held, which give the lists time to fill. The scene
        // is called directly, so FrameCount is advanced here.
        for (int i = 0; i < 200; ++i) {
            game.Stage3Scene();
            ++FrameCount;
        }
    }
    ~FightGame() {
        InstallKit(nullptr);
        ResetFrameGlobals();
    }
};

void BM_StateLine(benchmark::State& state) {
    FightGame fight;
    const bool detail = state.range(0) != 0;
    std::string line;
    for (auto _ : state) {
        // AppendStateLine adds to the string, so without this the line would grow every pass.
        line.clear();
        AppendStateLine(line, fight.game, detail);
        benchmark::DoNotOptimize(line.data());
    }
    state.SetLabel(detail ? "with --dump-detail" : "plain");
}
BENCHMARK(BM_StateLine)->Arg(0)->Arg(1);

// The tree the line once was built from, for comparison.
void BM_StateLineThroughATree(benchmark::State& state) {
    FightGame fight;
    std::string line;
    AppendStateLine(line, fight.game);
    for (auto _ : state) {
        // The line is written once above; only parsing and dumping it are timed.
        std::string text = nlohmann::json::parse(line).dump();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_StateLineThroughATree);

}  // namespace
