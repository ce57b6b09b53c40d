// What a seek in the theatre costs, over the program's own parts (the SDL kit
// headless, the game, the replaying kit): the committed play-through (seed 1,
// every scene) is recorded in memory, then watched in a theatre whose viewer
// presses keys at once whenever it is paused. Headless nothing is drawn, as
// nothing is while a seek runs.
//   ./build/bench/trishot_theatre_bench [RANDOM_SEEKS]
// Prints:
//  - the worst seek: from the last iteration one back, which runs the whole
//    play-through again from its start (median and slowest of 20);
//  - after RANDOM_SEEKS (default 1000) random keys (steps, 5 s and 30 s seeks,
//    the start and the end), the resident memory and the kit's image, sound
//    and font counts, against the same after a warm-up of 100.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/theatre/theatre.h"
#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "kit/journal/journal_player.h"
#include "kit/journal/journal_recorder.h"
#include "kit/sdl_kit.h"

namespace {

constexpr std::uint32_t kPlayThroughIterations = 7900;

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

SdlKitOptions HeadlessOptions() {
    SdlKitOptions options;
    options.headless.on = true;
    options.seed = 1;
    options.mediaDirs = {TRISHOT_MEDIA_DIR};
    options.scriptedEscape = [] { return false; };
    return options;
}

// The play-through as `trishot --headless --seed 1 --input <script> --frames 7900 --record` makes
// it.
Journal RecordPlayThrough() {
    const InputScript script =
        InputScript::Load(TRISHOT_SOURCE_DIR "/tests/e2e/play_through_seed1.txt");
    SdlKitOptions options = HeadlessOptions();
    options.scriptedPad = [&script] { return script.PadAt(FrameCount); };
    // As the play-through test runs it: --frames 7900.
    options.quitRequested = [] { return FrameCount >= kPlayThroughIterations; };
    options.headless.frameWanted = [] { return false; };
    std::unique_ptr<SdlKit> kit = CreateSdlKit(options);
    JournalHeader header;
    header.seed = 1;
    header.mode = RecordedMode::kHeadless;
    header.refreshHz = 60;
    JournalRecorder recorder(*kit, header);
    ResetFrameGlobals();
    InstallKit(&recorder);
    {
        ShootGame game;
        game.Run();
        recorder.Finish(FrameCount, RunSummary{}, 0);
    }
    InstallKit(nullptr);
    return recorder.Recorded();
}

// Keys on demand: `next` is asked whenever the theatre holds the game.
class BenchViewer : public NoViewer {
  public:
    std::function<std::vector<ViewerKey>()> next;
    const Theatre* theatre = nullptr;
    std::vector<ViewerKey> TakeKeys() override {
        return theatre && theatre->Paused() ? next() : std::vector<ViewerKey>{};
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int randomSeeks = argc > 1 ? std::atoi(argv[1]) : 1000;
    const Journal journal = RecordPlayThrough();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("play-through: %llu iterations\n",
                static_cast<unsigned long long>(journal.header.iterations));

    SdlKitOptions options = HeadlessOptions();
    options.headless.frameWanted = [] { return false; };
    std::unique_ptr<SdlKit> kit = CreateSdlKit(options);
    BenchViewer viewer;
    Theatre theatre(*kit, viewer, journal, journal.header.iterations - 1);
    viewer.theatre = &theatre;

    // The kit's handle counts: the next handle of each kind is the count so far.
    auto counts = [&] {
        return std::vector<int>{kit->LoadImageFile("media\\push.png"),
                                kit->LoadSoundFile("media\\hit_p07.wav", 1),
                                kit->CreateFontToHandle(nullptr, 20, 1, 0, -1, -1, 0, -1, -1)};
    };

    std::vector<double> worst;
    std::mt19937 random(7);
    const ViewerKey kRandomKeys[] = {ViewerKey::kLeft,     ViewerKey::kRight, ViewerKey::kPageUp,
                                     ViewerKey::kPageDown, ViewerKey::kHome,  ViewerKey::kEnd};
    int seeks = 0;
    double askedAt = 0;
    long warmKb = 0, endKb = 0;
    std::vector<int> warmCounts, endCounts;
    constexpr int kWorst = 20, kWarmUp = 100;
    viewer.next = [&]() -> std::vector<ViewerKey> {
        const double now = NowMs();
        if (seeks > 0 && seeks <= 2 * kWorst && seeks % 2 == 1) worst.push_back(now - askedAt);
        ++seeks;
        if (seeks <= 2 * kWorst) {
            // Alternately one back from the end (the whole run again) and forward to it.
            askedAt = NowMs();
            return {seeks % 2 == 1 ? ViewerKey::kLeft : ViewerKey::kRight};
        }
        const int randomDone = seeks - 2 * kWorst - 1;
        if (randomDone == kWarmUp) {
            warmKb = ResidentKb();
            warmCounts = counts();
        }
        if (randomDone == kWarmUp + randomSeeks) {
            endKb = ResidentKb();
            endCounts = counts();
            return {ViewerKey::kEnd};
        }
        // Paused at the last iteration: play on, which ends the replay.
        if (randomDone > kWarmUp + randomSeeks) return {ViewerKey::kSpace};
        return {kRandomKeys[random() % 6]};
    };

    InstallKit(&theatre.Kit());
    for (;;) {
        ResetFrameGlobals();
        JournalPlayer player(theatre.Kit(), journal);
        InstallKit(&player);
        ShootGame game;
        game.afterFrame = [&] { theatre.AfterIteration(game.CurrentState()); };
        game.Run();
        if (!theatre.Restarting()) break;
        theatre.BeginRun();
    }
    InstallKit(nullptr);

    std::sort(worst.begin(), worst.end());
    if (!worst.empty()) {
        std::printf(
            "worst seek (last iteration, one back): median %.1f ms, slowest %.1f ms (%zu)\n",
            worst[worst.size() / 2], worst.back(), worst.size());
    }
    std::printf("resident memory after %d warm-up seeks: %ld kB; after %d more: %ld kB\n", kWarmUp,
                warmKb, randomSeeks, endKb);
    if (warmCounts.size() == 3 && endCounts.size() == 3) {
        // Each count probe itself adds one handle of each kind.
        std::printf(
            "kit handles (images, sounds, fonts) at warm-up: %d %d %d; at the end: %d %d %d "
            "(one more each from the probe itself)\n",
            warmCounts[0], warmCounts[1], warmCounts[2], endCounts[0], endCounts[1], endCounts[2]);
    }
    return 0;
}
