// What going back to a mark and a takeover cost, over the program's own parts
// (the SDL kit headless, the game, the replay session): a 72,000-iteration run
// (20 minutes at 60 Hz) is played by a scripted player, then the run goes back
// to a mark again and again; each return re-simulates the run's own journal up
// to the mark with drawing, presenting and sound off, then plays one live
// iteration.
//   ./build/bench/trishot_practice_bench [RETURNS]
// Prints, as the median and slowest of 20, the time from the return to the
// end of the first live iteration with the mark at 1 and at the run's last
// iteration (the worst case: the whole run again), and at the furthest
// scene's start (as the Practice page's entry would); then, after RETURNS
// (default 1000) returns to a mark, the resident memory and the kit's handle
// counts against the same after a warm-up of 100; and a Practice entry (the
// run saved as a replay file, entered at its last stage's start) to the end
// of its first live iteration.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/replay_session.h"
#include "app/theatre/theatre_kit.h"
#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "kit/journal/journal_recorder.h"
#include "kit/journal/replay_file.h"
#include "kit/sdl_kit.h"

namespace {

constexpr std::uint32_t kRunIterations = 72000;

double NowMs() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// A player that starts every game and weaves while firing, round after round.
int ScriptedPad(int scene) {
    if (scene == kStateTitle) return FrameCount % 60 == 0 ? kPadButton1 : 0;
    if (scene == kStatePrologue) return FrameCount % 30 == 0 ? kPadButton3 : 0;
    return kPadButton1 | ((FrameCount / 70) % 2 ? kPadUp : kPadDown);
}

struct Summary {
    double median = 0;
    double slowest = 0;
};

Summary Of(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

}  // namespace

// The scripted run as a replay file (its own kit), for the Practice entries.
Journal RecordRun(std::uint64_t& lastStageStart) {
    SdlKitOptions options;
    options.headless.on = true;
    options.seed = 1;
    options.mediaDirs = {TRISHOT_MEDIA_DIR};
    options.scriptedEscape = [] { return false; };
    const ShootGame* playing = nullptr;
    options.scriptedPad = [&] { return ScriptedPad(playing ? playing->CurrentState() : 0); };
    options.quitRequested = [] { return FrameCount >= kRunIterations; };
    options.headless.frameWanted = [] { return false; };
    std::unique_ptr<SdlKit> kit = CreateSdlKit(options);
    JournalHeader header;
    header.gameVersion = "bench";
    header.seed = 1;
    header.mode = RecordedMode::kHeadless;
    header.refreshHz = 60;
    JournalRecorder recorder(*kit, header);
    ResetFrameGlobals();
    InstallKit(&recorder);
    {
        ShootGame game;
        playing = &game;
        int scene = 0;
        game.afterFrame = [&] {
            if (game.CurrentState() == scene) return;
            scene = game.CurrentState();
            if (scene == kStateStage1 || scene == kStateStage2 || scene == kStateStage3)
                lastStageStart = FrameCount;
        };
        game.Run();
        recorder.Finish(FrameCount, RunSummary{}, 0);
    }
    InstallKit(nullptr);
    return recorder.Recorded();
}

int main(int argc, char** argv) {
    const int returns = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::uint64_t practiceAt = 0;
    const Journal recorded = RecordRun(practiceAt);
    const std::string practicePath =
        (std::filesystem::temp_directory_path() / "trishot_practice_bench.tsreplay").string();
    std::string saveError;
    if (!SaveReplay(practicePath, recorded, saveError)) {
        std::fprintf(stderr, "%s\n", saveError.c_str());
        return 1;
    }
    Options options;
    options.headless = true;
    options.seed = 1;
    options.recordPath = "/dev/null";  // records in memory; the file is never wanted
    ReplaySession session(options, "bench");
    std::string error;
    if (!session.Prepare(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const ShootGame* playing = nullptr;
    SdlKitOptions kitOptions;
    kitOptions.headless.on = true;
    kitOptions.seed = 1;
    kitOptions.mediaDirs = {TRISHOT_MEDIA_DIR};
    kitOptions.scriptedEscape = [] { return false; };
    kitOptions.scriptedPad = [&] { return ScriptedPad(playing ? playing->CurrentState() : 0); };
    kitOptions.headless.frameWanted = [] { return false; };
    std::unique_ptr<SdlKit> kit = CreateSdlKit(kitOptions);
    TheatreKit stage(*kit);
    NoViewer viewer;

    // Plays until `until` iterations, then ends the game's run to start it again.
    std::vector<std::uint64_t> sceneStarts;
    auto play = [&](std::uint64_t until, const std::function<void()>& atEachIteration) {
        ShootGame game;
        playing = &game;
        int scene = 0;
        game.afterFrame = [&] {
            session.AfterFrame(game);
            if (game.CurrentState() != scene) {
                scene = game.CurrentState();
                if (scene == kStateStage1 || scene == kStateStage2 || scene == kStateStage3)
                    sceneStarts.push_back(FrameCount);
            }
            if (atEachIteration) atEachIteration();
            if (FrameCount == until) {
                stage.SetRestarting(true);
                stage.processMessage = [] { return -1; };
            }
        };
        game.Run();
        if (std::getenv("BENCH_DEBUG")) std::fprintf(stderr, "played to %u\n", FrameCount);
        playing = nullptr;
        if (game.Outcome() != RunOutcome::kFinished) {
            std::fprintf(stderr, "the game did not run: %s\n", kit->LastError().c_str());
            std::exit(1);
        }
    };

    ResetFrameGlobals();
    InstallKit(&session.Wrap(stage));
    // A key sets a mark after an iteration: the earliest is after the first.
    std::uint64_t mark = 1;
    play(kRunIterations, [&] {
        if (FrameCount == mark) session.SetMark();
    });
    std::printf("run: %u iterations, %zu stage starts\n", kRunIterations, sceneStarts.size());
    const std::vector<std::uint64_t> stages = sceneStarts;

    // One return to the mark, timed to the end of its first live iteration.
    auto backTo = [&] {
        const double askedAt = NowMs();
        ResetFrameGlobals();
        InstallKit(&session.BackToMark(stage, viewer));
        const std::uint64_t first = session.MarkIteration() + 1;
        double live = 0;
        play(first, [&] {
            if (FrameCount == first) live = NowMs() - askedAt;
        });
        return live;
    };
    auto timed = [&](const char* what) {
        std::vector<double> times;
        for (int i = 0; i < 20; ++i) times.push_back(backTo());
        const Summary s = Of(times);
        std::printf("back to a mark %s: median %.2f ms, slowest %.2f ms (20)\n", what, s.median,
                    s.slowest);
    };
    timed("at 1 (the earliest)");

    // The mark at the run's last iteration: the whole run again each time.
    mark = kRunIterations - 1;
    ResetFrameGlobals();
    InstallKit(&session.BackToMark(stage, viewer));  // back to 0, then play to the end again
    sceneStarts.clear();
    play(kRunIterations, [&] {
        if (FrameCount == mark) session.SetMark();
    });
    timed("at the run's last iteration (71,999)");

    // The furthest stage's start, as a Practice entry re-simulates to it.
    if (!stages.empty()) {
        mark = stages.back();
        ResetFrameGlobals();
        InstallKit(&session.BackToMark(stage, viewer));
        play(kRunIterations, [&] {
            if (FrameCount == mark) session.SetMark();
        });
        char what[64];
        std::snprintf(what, sizeof what, "at the last stage start (%llu)",
                      static_cast<unsigned long long>(mark));
        timed(what);
    }

    // Memory and handles over many returns (to a mark a minute in).
    auto counts = [&] {
        return std::vector<int>{kit->LoadImageFile("media\\push.png"),
                                kit->LoadSoundFile("media\\hit_p07.wav", 1),
                                kit->CreateFontToHandle(nullptr, 20, 1, 0, -1, -1, 0, -1, -1)};
    };
    mark = 3600;
    ResetFrameGlobals();
    InstallKit(&session.BackToMark(stage, viewer));
    play(3700, [&] {
        if (FrameCount == mark) session.SetMark();
    });
    long warmKb = 0;
    std::vector<int> warm;
    for (int i = 0; i < 100 + returns; ++i) {
        if (i == 100) {
            warmKb = ResidentKb();
            warm = counts();
        }
        backTo();
    }
    const long endKb = ResidentKb();
    const std::vector<int> end = counts();
    std::printf("resident memory after 100 warm-up returns: %ld kB; after %d more: %ld kB\n",
                warmKb, returns, endKb);
    std::printf(
        "kit handles (images, sounds, fonts) at warm-up: %d %d %d; at the end: %d %d %d "
        "(one more each from the probe itself)\n",
        warm[0], warm[1], warm[2], end[0], end[1], end[2]);
    // A Practice entry: the saved run, from its last stage's start.
    {
        std::vector<double> times;
        for (int i = 0; i < 20; ++i) {
            const double askedAt = NowMs();
            ResetFrameGlobals();
            InstallKit(&session.Practise(stage, viewer, practicePath, recorded, practiceAt));
            double live = 0;
            play(practiceAt + 1, [&] {
                if (FrameCount == practiceAt + 1) live = NowMs() - askedAt;
            });
            times.push_back(live);
        }
        const Summary s = Of(times);
        std::printf(
            "Practice entry at the last stage start (%llu) to the first live frame: "
            "median %.2f ms, slowest %.2f ms (20)\n",
            static_cast<unsigned long long>(practiceAt), s.median, s.slowest);
    }

    stage.SetRestarting(false);
    InstallKit(nullptr);
    std::error_code ignored;
    std::filesystem::remove(practicePath, ignored);
    return 0;
}
