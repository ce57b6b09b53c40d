// Replays around one run: loads the replay to play back or prepares the
// recording, stands a journal kit between the game and the real kit, takes
// the state checkpoints, and at the end writes the replay files or judges the
// playback.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/exit_status.h"
#include "app/options.h"
#include "app/theatre/theatre_kit.h"
#include "kit/journal/journal_player.h"
#include "kit/journal/journal_recorder.h"
#include "kit/journal/part_writer.h"
#include "kit/journal/takeover_kit.h"
#include "kit/viewer_port.h"

class ShootGame;

class ReplaySession {
  public:
    // `gameVersion` is written into recordings and demanded of replays.
    ReplaySession(const Options& options, std::string gameVersion);

    // Loads --replay's file, or prepares the recording (a replay folder or file
    // that cannot be written gets a warning on stderr and is left out).
    // False when the replay cannot be played; `error` says why (status 2).
    bool Prepare(std::string& error);

    // The seed the kit must use: the replay's, --seed, or a fresh one chosen
    // here when recording (it goes into the replay); none otherwise.
    std::optional<std::uint32_t> Seed() const { return seed_; }
    // Watching or checking a replay (a takeover is a run of its own, not a playback).
    bool PlayingBack() const {
        return !options_.takeOverAt && (player_ != nullptr || journal_.has_value());
    }
    // --take-over-at: true while the replay still answers for the game.
    bool BeforeTakeover() const;

    // The kit the game should use: the real one, or a journal kit around it.
    KitBackend& Wrap(KitBackend& real);
    // The replay being played back; null when recording or neither.
    const Journal* Replay() const { return player_ ? &player_->Replay() : nullptr; }
    // The theatre starts the game again: a fresh replaying kit over `real`,
    // from the replay's beginning.
    KitBackend& Rewind(KitBackend& real);

    // Window runs start the game again over `stage` (the kit that keeps the
    // loads and the real kit across runs): a replay's answers, unseen and
    // unheard, up to iteration `at`, then live, recording a practice run.
    // Each gives the kit the new run must use.
    // The watched replay from `at` (clamped to its last iteration): Return in the theatre.
    KitBackend& TakeOverWatched(TheatreKit& stage, ViewerPort& port, std::uint64_t at);
    // A Practice page entry: `replay` (the file at `path`) from iteration `at`.
    KitBackend& Practise(TheatreKit& stage, ViewerPort& port, const std::string& path,
                         Journal replay, std::uint64_t at);
    // F5: a mark at the iteration about to start; false when nothing records.
    bool SetMark();
    bool HasMark() const { return mark_.has_value(); }
    std::uint64_t MarkIteration() const { return mark_ ? mark_->iteration : 0; }
    // A window --take-over-at's kit under the game, which can start it again.
    TheatreKit* Quiet() { return quiet_.get(); }
    // F9: this run's own journal up to the mark, then live.
    KitBackend& BackToMark(TheatreKit& stage, ViewerPort& port);

    // After every iteration (FrameCount already advanced).
    void AfterFrame(const ShootGame& game);

    // After a run that reached the main loop: writes the replays (warnings
    // only), or judges the playback: a normal end, or diverged (said on stderr).
    ExitStatus Finish(const ShootGame& game);

  private:
    // One line on stderr; the game plays on.
    void Warn(const std::string& text);
    void SaveRecording();
    // Says where and how the replay parted from the game: status 4.
    static ExitStatus Diverged(const Divergence& divergence, const ShootGame& game);
    // The header of the recording Wrap starts.
    JournalHeader RecordingHeader() const;
    // The practice fields naming a replay file (`bytes`) as a takeover's source.
    void NameTheSource(const std::string& path, const std::vector<std::uint8_t>& bytes,
                       std::uint64_t at);
    // The replay folder, when it can be written (a warning otherwise).
    void PrepareFolder();
    KitBackend& RunAgain(TheatreKit& stage, ViewerPort& port, Journal source, std::uint64_t at,
                         bool keepMusic);
    static std::uint64_t LastIteration(const Journal& journal);

    const Options& options_;
    std::string gameVersion_;
    std::optional<std::uint32_t> seed_;
    std::optional<Journal> journal_;  // the replay to play, until Wrap takes it
    std::unique_ptr<JournalPlayer> player_;
    // A window takeover re-simulates up to its iteration unseen and unheard.
    std::unique_ptr<TheatreKit> quiet_;
    std::unique_ptr<KitBackend> random_;  // a run again's own random numbers
    std::unique_ptr<TakeoverKit> takeover_;
    std::optional<JournalMark> mark_;
    // The part file of the run before going back, until the new one holds as much.
    std::unique_ptr<PartWriter> oldPart_;
    JournalHeader source_;  // a takeover's practice fields
    std::unique_ptr<JournalRecorder> recorder_;
    // The folder's recording, grown in chunks while the run plays.
    std::unique_ptr<PartWriter> part_;
    bool recording_ = false;
    std::string recordPath_;  // --record's file, when it can be written
    std::string folder_;      // the replay folder, when it can be written
    std::time_t startedAt_ = 0;
    std::int64_t bestScore_ = 0;
};
