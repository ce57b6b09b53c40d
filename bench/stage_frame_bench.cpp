// The game's own cost of one stage frame (kit calls cost nothing here): the
// scrolling phase with its small enemies, the first boss's fight and the last
// boss's fight.
#include <benchmark/benchmark.h>

#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "null_kit.h"

namespace {

// A loaded game at 60 Hz speeds, in stage `state` at timeline frame `sceneFrame`.
struct BenchGame {
    NullKit kit;
    ShootGame game;
    BenchGame(int state, int sceneFrame, int pad) {
        ResetFrameGlobals();
        InstallKit(&kit);
        for (int i = 1; i < kSpeedTableSize; ++i) SpeedTable[i] = 0.9658f * static_cast<float>(i);
        game.Load();
        game.ChangeState(kStateTitle);
        game.TitleScene();
        game.ChangeState(kStateStage1);  // resets the playfield
        if (state != kStateStage1) game.ChangeState(state);
        game.sceneFrames = sceneFrame;
        kit.pad = pad;
    }
    ~BenchGame() {
        InstallKit(nullptr);
        ResetFrameGlobals();
    }
};

void RunFrames(benchmark::State& state, BenchGame& bench, void (ShootGame::*scene)()) {
    for (auto _ : state) {
        (bench.game.*scene)();
        ++FrameCount;
    }
    state.counters["actors"] = static_cast<double>(
        bench.game.zakoArmy.actors.Size() + bench.game.firstBoss.bullets.Size() +
        bench.game.lastBoss.bossActors.Size() + bench.game.lastBoss.bullets.Size() +
        bench.game.player.shotList.Size());
}

void BM_Stage1Scrolling(benchmark::State& state) {
    // The timeline is held in the scrolling phase by winding it back each frame.
    BenchGame bench(kStateStage1, 0, kPadButton1 | kPadUp);
    for (auto _ : state) {
        bench.game.Stage1Scene();
        bench.game.sceneFrames = 100;
        ++FrameCount;
    }
}
BENCHMARK(BM_Stage1Scrolling);

void BM_Stage1BossFight(benchmark::State& state) {
    BenchGame bench(kStateStage1, 2701, kPadUp);
    RunFrames(state, bench, &ShootGame::Stage1Scene);
}
BENCHMARK(BM_Stage1BossFight);

void BM_Stage3LastBoss(benchmark::State& state) {
    BenchGame bench(kStateStage3, 300, kPadUp);
    RunFrames(state, bench, &ShootGame::Stage3Scene);
}
BENCHMARK(BM_Stage3LastBoss);

}  // namespace
