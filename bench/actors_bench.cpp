// Cost of one standard pass over a list of moving actors, drawing into the
// recording kit (so the figure includes the kit's bookkeeping).
#include <benchmark/benchmark.h>

#include "actors/actor.h"
#include "actors/mover.h"
#include "frame/frame_clock.h"
#include "support/recording_kit.h"

namespace {

void BM_UpdateActorsStraight(benchmark::State& state) {
    RecordingKitScope scope;
    for (int i = 0; i < kSpeedTableSize; ++i) SpeedTable[i] = static_cast<float>(i);
    ImageSetArray images;
    for (int h = 0; h < 4; ++h) images.AddImage(0, scope.kit.MakeImage("bullet.png", 16, 16));
    images.SetPeriod(0, 4);

    const int count = static_cast<int>(state.range(0));
    ActorList list;
    for (int i = 0; i < count; ++i) {
        Actor a;
        a.x = static_cast<float>(i % 600);
        a.y = static_cast<float>(i % 440);
        a.images = &images;
        a.life = 1;
        // Back and forth across the screen so no actor ever leaves it.
        a.vx = (i % 2 == 0) ? 3 : -3;
        a.vy = (i % 3 == 0) ? 2 : -2;
        a.mover = &TheMover<StraightMover>;
        list.Append(a);
    }
    scope.kit.draws.reserve(static_cast<std::size_t>(count));
    scope.kit.log.reserve(static_cast<std::size_t>(count));

    int pass = 0;
    for (auto _ : state) {
        UpdateActors(list, 320, 240);
        ++FrameCount;
        // Turn every velocity round now and then, so the actors stay on screen
        // (a negligible share of the time, cheaper than pausing the timer).
        if (++pass % 100 == 0) {
            for (Actor& a : list) {
                a.vx = -a.vx;
                a.vy = -a.vy;
            }
        }
        scope.kit.draws.clear();
        scope.kit.log.clear();
    }
    if (list.Size() != static_cast<std::size_t>(count)) state.SkipWithError("actors left");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateActorsStraight)->Arg(200)->Arg(1000);

}  // namespace
