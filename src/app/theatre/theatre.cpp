/*
 * Steers a replay from one hook, AtIterationStart, which takes the viewer's input, settles target_
 * and paused_, and picks the kit's mode for the iteration about to run. It returns 0 to let the
 * game go on and -1 to end the run, with restarting_ telling a wanted new run from the viewer
 * leaving. A seek only records target_; its true result travels up through Apply and
 * TakeViewerInput and becomes the restart. target_, speed_, shown_ and the scene list outlive a
 * run, so the next one can head for the same target.
 */
#include "app/theatre/theatre.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/theatre/theatre_hints.h"
#include "app/theatre/theatre_speeds.h"
#include "frame/frame_clock.h"

namespace {

// The calibration's clock readings: 29 flips, whose span gives the display's period.
constexpr std::size_t kCalibrationReadings = 30;
constexpr std::int64_t kShortSeekMs = 5000;
constexpr std::int64_t kLongSeekMs = 30000;

struct SceneName {
    int scene;
    const char* name;
};
constexpr SceneName kSceneNames[] = {
    {1, "title"},   {2, "stage 1"},     {3, "game over"}, {4, "game clear"},
    {5, "stage 2"}, {6, "stage clear"}, {7, "prologue"},  {8, "stage 3"},
};

// Scene 2 in its boss fight gives "stage 1: boss"; a scene missing from the table gives an empty
// name, boss or not.
std::string NameOf(int scene, bool bossFight) {
    for (const SceneName& known : kSceneNames) {
        if (known.scene == scene) return std::string(known.name) + (bossFight ? ": boss" : "");
    }
    return "";
}

}  // namespace

Theatre::Theatre(KitBackend& real, ViewerPort& port, const Journal& replay,
                 std::optional<std::uint64_t> startAt)
    : kit_(real), port_(port), speed_(kTheatreNormalSpeed) {
    // Iterations count from 0, so 1000 of them end at 999; the test keeps an empty replay from
    // wrapping round to a huge number.
    last_ = replay.header.iterations > 0 ? replay.header.iterations - 1 : 0;
    const std::vector<std::int32_t>& clock = replay.clock;
    if (clock.size() >= kCalibrationReadings) {
        const double span = clock[kCalibrationReadings - 1] - clock[0];
        // 30 readings spanning 483 ms give 483 / 29, about 16.66 ms. A span of zero or less keeps
        // the default, so IterationsIn never divides by zero.
        if (span > 0) msPerIteration_ = span / (kCalibrationReadings - 1);
    }
    kit_.processMessage = [this] { return AtIterationStart(); };
    // The survey: the whole run unseen, then the start (or --start-at) for real.
    target_ = last_;
    afterSurvey_ = std::min(startAt.value_or(0), last_);
    pauseAtTarget_ = startAt.has_value();
    kit_.SetMode(TheatreKit::Mode::kSeek);
}

std::uint64_t Theatre::IterationsIn(std::int64_t ms) const {
    return static_cast<std::uint64_t>(std::llround(static_cast<double>(ms) / msPerIteration_));
}

std::vector<std::uint64_t> Theatre::SceneStarts() const {
    std::vector<std::uint64_t> starts;
    for (const ScenePart& part : sceneStarts_) starts.push_back(part.iteration);
    return starts;
}

void Theatre::AfterIteration(int scene, bool bossFight) {
    // A run repeated after a seek back adds nothing until it passes the furthest point, which
    // keeps sceneStarts_ ascending and free of duplicates. lastScene_ still describes that
    // furthest point, so the comparison below stays right.
    if (FrameCount <= furthest_) return;
    furthest_ = FrameCount;
    if (sceneStarts_.empty()) {
        sceneStarts_.push_back({0, scene, bossFight});
    } else if (scene != lastScene_ || bossFight != lastBossFight_) {
        // Changed during the iteration just done: the next one is the new part's first.
        sceneStarts_.push_back({FrameCount, scene, bossFight});
    }
    lastScene_ = scene;
    lastBossFight_ = bossFight;
}

void Theatre::HandOver() {
    takeOverAt_.reset();
    handedOver_ = true;
    restarting_ = false;
    kit_.processMessage = {};
    kit_.SetRestarting(false);
    port_.HideBar();
    port_.HandToPlayer();
    SetPaused(false);
}

void Theatre::BeginRun() {
    restarting_ = false;
    // The kit goes back to its beginning along with the game; target_ is left alone, as it is
    // where this run is heading.
    kit_.Rewind();
    kit_.SetMode(TheatreKit::Mode::kSeek);
}

bool Theatre::SkippedBySpeed(std::uint64_t iteration) const {
    const int every = kTheatreSpeeds[static_cast<std::size_t>(speed_)].framesPerPresent;
    // With framesPerPresent at 4, iterations 4 and 8 are shown and 5 to 7 are not. The last one is
    // exempt because the theatre stays on its frame.
    return every > 1 && iteration % static_cast<std::uint64_t>(every) != 0 && iteration != last_;
}

int Theatre::AtIterationStart() {
    const std::uint64_t next = FrameCount;
    auto restart = [this] {
        restarting_ = true;
        kit_.SetRestarting(true);
        return -1;
    };
    // The survey stops before running iteration last_ itself, yet misses no part: a change made
    // during last_ - 1 has already been recorded as starting at last_.
    if (afterSurvey_ && target_ && next >= *target_) {
        target_ = *afterSurvey_;
        afterSurvey_.reset();
        return restart();
    }
    const bool seeking = target_ && next < *target_;
    // Input waits while a seek is under way and on iterations the speed skips; it is taken again
    // at the target or the next shown iteration.
    if (!seeking && !SkippedBySpeed(next)) {
        if (kit_.PumpReal() != 0) return -1;
        if (TakeViewerInput(next)) return restart();
    }
    // Past the last iteration the theatre stays on the last frame until the
    // viewer leaves; the run then ends as it was recorded, so its end is checked.
    const bool atEnd = next > last_;
    // A seek sets target_ and so leaves this loop even at the end, where clearing paused_ alone
    // would not.
    while ((paused_ || atEnd) && !target_) {
        paused_ = true;
        SetPaused(true);
        UpdateBar();
        kit_.PresentAgain();
        if (kit_.PumpReal() != 0 || kit_.EscapeHeld()) return atEnd ? 0 : -1;
        if (TakeViewerInput(next)) return restart();
    }
    SetPaused(paused_);
    if (target_ && next < *target_) {
        kit_.SetMode(TheatreKit::Mode::kSeek);
        return 0;
    }
    // A target is always shown, whatever the speed skips.
    const bool reached = target_.has_value();
    // This must come before SetMode, because ReachedTarget looks at the mode still in force to
    // tell whether a real seek led here.
    if (reached) ReachedTarget(next);
    kit_.SetMode(!reached && SkippedBySpeed(next) ? TheatreKit::Mode::kSkipDraw
                                                  : TheatreKit::Mode::kShow);
    if (Drawing()) {
        shown_ = next;
        UpdateBar();
    }
    return 0;
}

void Theatre::ReachedTarget(std::uint64_t iteration) {
    target_.reset();
    // A seek clears the pause; one pressed on the way stays.
    paused_ = paused_ || pauseAtTarget_ || iteration == last_;
    // A single step forward from a pause has its target at the very next iteration and never
    // enters kSeek, so the music already playing is left alone.
    if (kit_.CurrentMode() != TheatreKit::Mode::kSeek) return;
    // The music the game last started, where it would be by now.
    kit_.StopHeardMusic();
    const int music = kit_.Music();
    if (music < 0) return;
    // The min keeps the unsigned subtraction from wrapping. Music started at iteration 100 and
    // reached at 400 resumes 300 iterations in, about 5000 ms at 60 a second.
    const auto since = static_cast<double>(iteration - std::min(iteration, kit_.MusicSince()));
    port_.PlayLoopFrom(music, std::llround(since * msPerIteration_));
    kit_.MusicNowHeard(music);
}

void Theatre::SetPaused(bool paused) {
    // This runs at every shown iteration and every turn of the pause loop; soundHeld_ remembers
    // what the port was last told, so it hears only of changes.
    if (paused == soundHeld_) return;
    soundHeld_ = paused;
    port_.PauseSound(paused);
    UpdateBar();
}

bool Theatre::TakeViewerInput(std::uint64_t next) {
    const bool keysSeek = Apply(port_.TakeKeys(), next);
    // A finger dragged along the bar: the iteration under it, paused or playing as before.
    const std::optional<double> along = port_.TakeBarSeek();
    if (!along) return keysSeek;
    const auto wanted = std::llround(*along * static_cast<double>(last_));
    // SeekTo stands first so that the drag is carried out even when a key has already asked for a
    // new run.
    return SeekTo(wanted, next, paused_) || keysSeek;
}

bool Theatre::Apply(const std::vector<ViewerKey>& keys, std::uint64_t next) {
    bool again = false;
    // Apply is on the left of the || so that later keys still take effect after one has asked for
    // a restart.
    for (ViewerKey key : keys) again = Apply(key, next) || again;
    return again;
}

bool Theatre::Apply(ViewerKey key, std::uint64_t next) {
    const auto shown = static_cast<std::int64_t>(shown_);
    const std::int64_t shortSeek = static_cast<std::int64_t>(IterationsIn(kShortSeekMs));
    const std::int64_t longSeek = static_cast<std::int64_t>(IterationsIn(kLongSeekMs));
    const int lastSpeed = static_cast<int>(kTheatreSpeeds.size()) - 1;
    switch (key) {
        case ViewerKey::kSpace:
            paused_ = !paused_;
            return false;
        case ViewerKey::kRight:
            // Seeks count from the frame on screen, not from next. If frame 100 is shown and the
            // speed skipped to 104, a step goes to 101, which needs a new run.
            return paused_ ? SeekTo(shown + 1, next, true) : SeekTo(shown + shortSeek, next, false);
        case ViewerKey::kLeft:
            return paused_ ? SeekTo(shown - 1, next, true) : SeekTo(shown - shortSeek, next, false);
        case ViewerKey::kPageDown:
            return SeekTo(shown + longSeek, next, paused_);
        case ViewerKey::kPageUp:
            return SeekTo(shown - longSeek, next, paused_);
        case ViewerKey::kHome:
            return SeekTo(0, next, paused_);
        case ViewerKey::kEnd:
            return SeekTo(static_cast<std::int64_t>(last_), next, true);
        case ViewerKey::kSlower:
            speed_ = std::max(0, speed_ - 1);
            break;
        case ViewerKey::kFaster:
            speed_ = std::min(lastSpeed, speed_ + 1);
            break;
        case ViewerKey::kScreenshot:
            if (screenshot) screenshot(shown_);
            return false;
        case ViewerKey::kTakeOver:
            // Live from the frame on screen: the next iteration is the player's.
            takeOverAt_ = shown_ + 1;
            return true;
        case ViewerKey::kMark:
        case ViewerKey::kBackToMark:
            return false;  // a replay watched has no marks of its own
        default:
            // Whatever has no case above is taken as a digit and becomes an index into
            // kTheatreSpeeds, kDigit1 being 0, so a new key needs its own case.
            speed_ = static_cast<int>(key) - static_cast<int>(ViewerKey::kDigit1);
            break;
    }
    kit_.SetPresentsPerFrame(kTheatreSpeeds[static_cast<std::size_t>(speed_)].presentsPerFrame);
    UpdateBar();
    return false;
}

bool Theatre::SeekTo(std::int64_t wanted, std::uint64_t next, bool pauseThere) {
    const std::uint64_t target = std::min<std::uint64_t>(
        static_cast<std::uint64_t>(std::max<std::int64_t>(wanted, 0)), last_);
    // The last frame is where the run would end: the theatre stays there.
    const bool pause = pauseThere || target == last_;
    // shown_ is 0 before anything has been drawn, so next > 0 is needed to believe it.
    if (target == shown_ && next > 0 && !target_) {
        paused_ = pause;  // already on screen
        return false;
    }
    target_ = target;
    pauseAtTarget_ = pause;
    paused_ = false;
    // An iteration before next has already been played and needs a new run; next itself can still
    // be reached by going on.
    return target < next;
}

void Theatre::UpdateBar() {
    TheatreBarView bar;
    bar.iteration = shown_;
    bar.last = last_;
    bar.timeMs = std::llround(static_cast<double>(shown_) * msPerIteration_);
    bar.totalMs = std::llround(static_cast<double>(last_) * msPerIteration_);
    for (const ScenePart& part : sceneStarts_) {
        // Starts are in ascending order, so the last match is the part that holds the shown frame.
        if (part.iteration <= shown_) bar.scene = NameOf(part.scene, part.bossFight);
    }
    bar.speed = kTheatreSpeeds[static_cast<std::size_t>(speed_)].name;
    bar.paused = paused_;
    bar.ended = paused_ && shown_ == last_;
    bar.hints = kTheatreHints;
    bar.sceneStarts = SceneStarts();
    port_.ShowBar(bar);
}
