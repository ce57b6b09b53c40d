// The sound device watch's bookkeeping on a clock of the test's own: how much
// of the time without a device the voices missed, however the game's pause
// falls around the loss and the return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/sdl/audio/device_watch.h"

namespace {

struct Step {
    enum Kind { kRemove, kPause, kResume, kAdd } kind;
    double atMs;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    double missedMs;  // what the voices are moved on by when the device is back
};

TEST(DeviceWatch, TheTimeMissedLeavesOutThePausedPartWherePausesFall) {
    const std::vector<Case> cases = {
        {"no pause", {{Step::kRemove, 1000}, {Step::kAdd, 2500}}, 1500},
        {"a pause inside the loss",
         {{Step::kRemove, 1000}, {Step::kPause, 1200}, {Step::kResume, 1700}, {Step::kAdd, 2500}},
         1000},
        {"paused before the loss, resumed during it",
         {{Step::kPause, 500}, {Step::kRemove, 1000}, {Step::kResume, 1400}, {Step::kAdd, 2500}},
         1100},
        {"back while still paused",
         {{Step::kRemove, 1000}, {Step::kPause, 1600}, {Step::kAdd, 2500}},
         600},
        {"paused all along", {{Step::kPause, 500}, {Step::kRemove, 1000}, {Step::kAdd, 2500}}, 0},
    };
    for (const Case& c : cases) {
        double now = 0;
        std::vector<double> resumed;
        DeviceWatch watch;
        watch.Start({[&] { return now; }, [](std::string&) { return true; }, [] {},
                     [&](double missed) { resumed.push_back(missed); }, [](const std::string&) {}},
                    DeviceWatch::State::kPlaying);
        for (const Step& step : c.steps) {
            now = step.atMs;
            switch (step.kind) {
                case Step::kRemove:
                    watch.DeviceRemoved();
                    break;
                case Step::kPause:
                    watch.SetPaused(true);
                    break;
                case Step::kResume:
                    watch.SetPaused(false);
                    break;
                case Step::kAdd:
                    watch.DeviceAdded();
                    break;
            }
        }
        ASSERT_EQ(resumed.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(resumed[0], c.missedMs) << c.name;
        EXPECT_EQ(watch.Current(), DeviceWatch::State::kPlaying) << c.name;
    }
}

}  // namespace
