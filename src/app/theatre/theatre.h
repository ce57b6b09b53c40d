// The theatre: a replay watched in a window that the viewer can pause, step
// one iteration at a time both ways, seek, and play slower or faster.
//
// It drives its kit (theatre_kit.h) from the start of each iteration, where
// the game asks whether to go on: a paused theatre holds the game there and
// shows the last frame again; a seek forward runs the game on with drawing,
// sound and the pump off until the target; a seek back ends the game's run
// so the entry starts it again from the beginning over the same replay (see
// Restarting), which then seeks forward to the target. Every run from the
// beginning is the same run, so the replay's checks still hold for one
// watched straight through, and a seek is no divergence.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/theatre/theatre_kit.h"
#include "kit/journal/journal.h"
#include "kit/viewer_port.h"

class Theatre {
  public:
    // `real` and `port` must outlive the theatre. `startAt`: open paused at that iteration.
    Theatre(KitBackend& real, ViewerPort& port, const Journal& replay,
            std::optional<std::uint64_t> startAt);
    Theatre(const Theatre&) = delete;
    Theatre& operator=(const Theatre&) = delete;

    // The kit the replaying kit stands on.
    TheatreKit& Kit() { return kit_; }

    // After each iteration (FrameCount advanced), with the game's scene then
    // and whether the next iteration is in that stage's boss fight.
    void AfterIteration(int scene, bool bossFight = false);
    // The game's run ended for a seek back: the entry starts it again (a fresh
    // game over the replay from its beginning), after calling BeginRun.
    bool Restarting() const { return restarting_; }
    // The first run, through the whole replay unseen before the theatre opens.
    bool Surveying() const { return afterSurvey_.has_value(); }
    void BeginRun();
    // Return (a controller's Y) ended the run to take the replay over: the
    // first iteration to play live.
    const std::optional<std::uint64_t>& TakingOver() const { return takeOverAt_; }
    // The theatre steps aside for good: no bar, no keys of its own, sound on;
    // its kit stays under the game.
    void HandOver();
    bool HandedOver() const { return handedOver_; }

    // Whether this iteration's frame is drawn and shown.
    bool Drawing() const { return kit_.CurrentMode() == TheatreKit::Mode::kShow; }
    // The frame on screen: the last one shown.
    std::uint64_t Shown() const { return shown_; }
    bool Paused() const { return paused_; }
    int SpeedIndex() const { return speed_; }
    std::uint64_t LastIteration() const { return last_; }
    // Iterations in `ms` of the run's time.
    std::uint64_t IterationsIn(std::int64_t ms) const;
    // The iterations where each scene begins, as far as the runs have seen.
    std::vector<std::uint64_t> SceneStarts() const;

    // F12: save the frame on screen (its iteration given).
    std::function<void(std::uint64_t iteration)> screenshot;

  private:
    int AtIterationStart();
    // The viewer's keys; true when the game must start again.
    // The viewer's keys and a drag along the bar; true when the run must start again.
    bool TakeViewerInput(std::uint64_t next);
    bool Apply(const std::vector<ViewerKey>& keys, std::uint64_t next);
    bool Apply(ViewerKey key, std::uint64_t next);
    // Shows `target` next (paused there or playing on); true when that needs a run again.
    bool SeekTo(std::int64_t target, std::uint64_t next, bool pauseThere);
    void ReachedTarget(std::uint64_t iteration);
    void SetPaused(bool paused);
    bool SkippedBySpeed(std::uint64_t iteration) const;
    void UpdateBar();

    TheatreKit kit_;
    ViewerPort& port_;
    std::uint64_t last_ = 0;
    double msPerIteration_ = 1000.0 / 60;
    std::optional<std::uint64_t> target_;
    bool pauseAtTarget_ = false;
    bool restarting_ = false;
    bool paused_ = false;
    bool soundHeld_ = false;
    int speed_;
    std::uint64_t shown_ = 0;
    std::uint64_t furthest_ = 0;  // the furthest iteration any run reached
    // A part of the run the bar names: a scene, or a stage's boss fight.
    struct ScenePart {
        std::uint64_t iteration;  // its first
        int scene;
        bool bossFight;
    };
    int lastScene_ = 0;
    bool lastBossFight_ = false;
    std::vector<ScenePart> sceneStarts_;
    // The first run goes through the whole replay unseen to learn where the
    // scenes begin, then starts again at the start (or where asked).
    std::optional<std::uint64_t> afterSurvey_;
    std::optional<std::uint64_t> takeOverAt_;
    bool handedOver_ = false;
};
