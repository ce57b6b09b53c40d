#include "actors/actor.h"

#include <cstdio>
#include <cstdlib>

#include "actors/mover.h"
#include "frame/frame_clock.h"
#include "kit/kit.h"

namespace {

// The index actually used: an index past the end grows the array by exactly one set.
unsigned SetIndexFor(std::vector<ImageSet>& sets, unsigned setIndex) {
    if (setIndex < sets.size()) return setIndex;
    sets.emplace_back();
    return static_cast<unsigned>(sets.size() - 1);
}

// Drawing a set that is missing, empty or has period 0 is a bug in whoever built
// the actor: stop here rather than let some handler mistake it for a failed load.
[[noreturn, gnu::cold, gnu::noinline]] void BadImageSet(unsigned setIndex) {
    std::fprintf(stderr, "trishot: image set %u is missing, empty or has period 0\n", setIndex);
    std::abort();
}

}  // namespace

unsigned ImageSetArray::AddImage(unsigned setIndex, int handle) {
    unsigned used = SetIndexFor(sets, setIndex);
    sets[used].handles.push_back(handle);
    return used;
}

unsigned ImageSetArray::SetPeriod(unsigned setIndex, std::uint32_t period) {
    unsigned used = SetIndexFor(sets, setIndex);
    sets[used].period = period;
    return used;
}

int CurrentImage(const ImageSetArray& images, unsigned setIndex) {
    if (setIndex >= images.sets.size()) BadImageSet(setIndex);
    const ImageSet& set = images.sets[setIndex];
    const std::vector<int>& handles = set.handles;
    if (handles.size() == 1) return handles[0];
    if (handles.empty() || set.period == 0) BadImageSet(setIndex);
    std::uint32_t count = static_cast<std::uint32_t>(handles.size());
    return handles[(FrameCount / set.period) % count];
}

void DrawAnimated(unsigned setIndex, const ImageSetArray& images, int x, int y) {
    DrawImage(x, y, CurrentImage(images, setIndex), 1);
}

void DrawAnimatedRotated(const ImageSetArray& images, int x, int y, float angle) {
    DrawImageRotated(x, y, 1.0, angle, CurrentImage(images, 0), 1, 0);
}

void UpdateActors(ActorList& list, float targetX, float targetY) {
    for (auto it = list.begin(); it != list.end();) {
        if (it->mover != nullptr) it->mover->Move(*it, targetX, targetY);
        if (it->life <= 0) {
            it = list.Unlink(it);
        } else {
            ++it;
        }
    }
}
