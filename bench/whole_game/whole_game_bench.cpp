// Whole-game iterations per second of the program's own parts: the SDL kit
// headless, the game, the committed play-through script (seed 1, 7,900
// iterations, every scene) and the state dump written as the program writes
// it. Loading and shutting down are left out: only the main loop is timed,
// from the end of its first iteration to the start of its last. The dump goes
// to a file in /dev/shm (memory: what is measured is the program's work, not
// the disk), or to the file TRISHOT_BENCH_DUMP names.
//   ./build/bench/trishot_whole_game_bench
// To profile the loop alone, start perf with events off and name its control
// fifo in PERF_CTL_FIFO:
//   ctl=$(mktemp -u); mkfifo "$ctl"; export PERF_CTL_FIFO=$ctl
//   perf record -D -1 --control fifo:"$ctl" ./build/bench/trishot_whole_game_bench
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/dump_sink.h"
#include "app/input_script.h"
#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/sdl_kit.h"

namespace {

constexpr std::uint32_t kIterations = 7900;

enum Capture { kNoCapture, kDumpEveryIteration, kDumpDetailEveryIteration, kDrawEveryFrame };

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Turns perf's events on or off when PERF_CTL_FIFO names its control fifo.
void TellPerf(const char* command) {
    static std::FILE* fifo = [] {
        const char* path = std::getenv("PERF_CTL_FIFO");
        return path != nullptr ? std::fopen(path, "w") : nullptr;
    }();
    if (fifo == nullptr) return;
    std::fputs(command, fifo);
    std::fflush(fifo);
}

struct LoopTime {
    std::uint32_t iterations = 0;
    double wall = 0;
    double cpu = 0;
};

// One whole game as `trishot --headless --seed 1 --input <play-through>` runs it.
LoopTime PlayOnce(Capture capture, const std::string& dumpPath) {
    ResetFrameGlobals();
    const InputScript script =
        InputScript::Load(TRISHOT_SOURCE_DIR "/tests/e2e/play_through_seed1.txt");
    DumpSink dump;
    if (capture == kDumpEveryIteration || capture == kDumpDetailEveryIteration) {
        if (!dump.Open(dumpPath)) std::perror(dumpPath.c_str());
    }

    double wall0 = 0, cpu0 = 0;
    LoopTime time;
    SdlKitOptions options;
    options.headless.on = true;
    options.seed = 1;
    options.mediaDirs = {TRISHOT_MEDIA_DIR};
    options.scriptedPad = [&script] { return script.PadAt(FrameCount); };
    options.scriptedEscape = [&script] { return script.EscapeAt(FrameCount); };
    options.quitRequested = [&] {
        if (FrameCount < kIterations && !script.QuitAt(FrameCount)) return false;
        time = {FrameCount - 1, WallSeconds() - wall0, ThreadCpuSeconds() - cpu0};
        TellPerf("disable\n");
        return true;
    };
    if (capture != kDrawEveryFrame) options.headless.frameWanted = [] { return false; };

    std::unique_ptr<SdlKit> kit = CreateSdlKit(options);
    InstallKit(kit.get());
    auto game = std::make_unique<ShootGame>();
    const bool detail = capture == kDumpDetailEveryIteration;
    std::string line;
    game->afterFrame = [&] {
        if (FrameCount == 1) {
            TellPerf("enable\n");
            wall0 = WallSeconds();
            cpu0 = ThreadCpuSeconds();
        }
        if (dump.Enabled()) {
            line.clear();
            AppendStateLine(line, *game, detail);
            dump.Write(line);
        }
    };
    game->Run();
    if (game->Outcome() != RunOutcome::kFinished) {
        std::fprintf(stderr, "the game did not run: %s\n", kit->LastError().c_str());
    }
    game.reset();
    InstallKit(nullptr);
    kit.reset();
    dump.Finish();
    std::remove(dumpPath.c_str());
    return time;
}

void BM_WholeGame(benchmark::State& state) {
    const auto capture = static_cast<Capture>(state.range(0));
    const char* chosen = std::getenv("TRISHOT_BENCH_DUMP");
    const std::string dumpPath =
        chosen != nullptr ? chosen : "/dev/shm/trishot-bench-" + std::to_string(getpid()) + ".json";
    LoopTime total;
    for (auto _ : state) {
        const LoopTime run = PlayOnce(capture, dumpPath);
        state.SetIterationTime(run.wall);
        total.iterations += run.iterations;
        total.wall += run.wall;
        total.cpu += run.cpu;
    }
    state.counters["iter/s"] = total.iterations / total.wall;
    state.counters["iter/s_cpu"] = total.iterations / total.cpu;
    state.counters["ns/iter_cpu"] = total.cpu * 1e9 / total.iterations;
    static const char* const kLabels[] = {"no capture", "dump every iteration",
                                          "dump with detail every iteration",
                                          "draw every frame (--draw-all)"};
    state.SetLabel(kLabels[capture]);
}
BENCHMARK(BM_WholeGame)
    ->Arg(kNoCapture)
    ->Arg(kDumpEveryIteration)
    ->Arg(kDumpDetailEveryIteration)
    ->Arg(kDrawEveryFrame)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
