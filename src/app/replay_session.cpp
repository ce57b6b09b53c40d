/*
 * Stacks recorder, replay player and takeover around the kit the game calls, and saves what was
 * recorded. Prepare decides what to replay and where to record, Wrap builds the layers, AfterFrame
 * feeds them after an iteration, and Finish settles the result and the files. A restart within the
 * session goes through RunAgain, which replays a journal up to an iteration and hands over there.
 * source_, seed_ and startedAt_ must be set before a recorder is built, because RecordingHeader
 * copies them.
 */
#include "app/replay_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <system_error>

#include "app/cut_recordings.h"
#include "app/replay_folder.h"
#include "app/theatre/seeded_random_kit.h"
#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/journal/replay_file.h"
#include "kit/sys/utf8_path.h"

namespace fs = std::filesystem;

namespace {

std::int64_t Score(const ShootGame& game) {
    // Thousands 1, hundreds 2 and tens 3 make 1230; widening first keeps the products in 64 bits.
    return std::int64_t{game.scoreThousands} * 1000 + std::int64_t{game.scoreHundreds} * 100 +
           std::int64_t{game.scoreTens} * 10;
}

RunSummary Summary(const ShootGame& game) {
    return RunSummary{Score(game), game.lives, game.CurrentState()};
}

std::vector<StateField> Fields(const nlohmann::json& state) {
    std::vector<StateField> fields;
    for (const auto& [name, value] : state.items()) fields.push_back({name, value.dump()});
    return fields;
}

// Whether a file can be created there, found by creating and removing it.
bool CanWrite(const std::string& path, std::string& why) {
    // Probing beside the path rather than at it keeps a replay already there from being truncated.
    const std::string probe = path + ".part";
    std::ofstream out(Utf8Path(probe), std::ios::binary | std::ios::trunc);
    if (!out) {
        why = std::generic_category().message(errno);
        return false;
    }
    // Closed first, because Windows refuses to remove a file that is still open this way.
    out.close();
    std::error_code ignored;
    fs::remove(Utf8Path(probe), ignored);
    return true;
}

}  // namespace

ReplaySession::ReplaySession(const Options& options, std::string gameVersion)
    : options_(options), gameVersion_(std::move(gameVersion)), seed_(options.seed) {}

void ReplaySession::Warn(const std::string& text) {
    std::cerr << "trishot: warning: " << text << "; the game plays on without it\n";
}

// Only a takeover asked for in the options counts here; the answer is also true before Wrap has
// built takeover_.
bool ReplaySession::BeforeTakeover() const {
    return options_.takeOverAt && !(takeover_ && takeover_->Live());
}

// source_ is the base of later recording headers, so this must run before RecordingHeader. The
// checksum and size are taken from `bytes`, so callers pass the whole file.
void ReplaySession::NameTheSource(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                  std::uint64_t at) {
    source_.practice = true;
    source_.sourceFile = Utf8String(Utf8Path(path).filename());
    source_.sourceCrc = ReplayFileSum(bytes);
    source_.sourceBytes = bytes.size();
    source_.takeoverAt = at;
}

namespace {

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(Utf8Path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Only a replay that cannot be used, or a takeover beyond its end, fails the start. Trouble with
// recording just warns and leaves recordPath_ or folder_ empty, which later code reads as nothing
// to write there.
bool ReplaySession::Prepare(std::string& error) {
    if (!options_.replayPath.empty()) {
        DecodedReplay decoded = LoadReplay(options_.replayPath, gameVersion_);
        if (decoded.error) {
            error = options_.replayPath + ": " + decoded.error->message;
            return false;
        }
        const JournalHeader& h = decoded.journal->header;
        seed_ = h.seed;
        if (h.practice && !options_.takeOverAt) {
            std::cerr << "trishot: practice run";
            if (!h.sourceFile.empty())
                std::cerr << ", taken over at iteration " << h.takeoverAt << " from "
                          << h.sourceFile;
            std::cerr << '\n';
        }
        journal_ = std::move(decoded.journal);
        // Watching alone stops here, with no start time, folder or recording set up.
        // TakeOverWatched makes up for the first two if the viewer takes over later.
        if (!options_.takeOverAt) return true;
        // Its last iteration is the one whose answer ended it.
        const std::uint64_t last = journal_->messages.Total() - 1;
        // With 600 messages the last iteration is 599, so 599 is accepted and 600 refused. With
        // none, the unsigned subtraction wraps, which is why zero is tested on its own.
        if (journal_->messages.Total() == 0 || *options_.takeOverAt > last) {
            error = "--take-over-at " + std::to_string(*options_.takeOverAt) +
                    ": the replay ends at iteration " +
                    std::to_string(journal_->messages.Total() == 0 ? 0 : last);
            return false;
        }
        NameTheSource(options_.replayPath, FileBytes(options_.replayPath), *options_.takeOverAt);
    }
    startedAt_ = std::time(nullptr);
    if (!options_.recordPath.empty()) {
        std::string why;
        if (CanWrite(options_.recordPath, why)) {
            recordPath_ = options_.recordPath;
        } else {
            Warn("cannot write the replay " + options_.recordPath + ": " + why);
        }
    }
    if (!options_.headless) PrepareFolder();
    recording_ = !recordPath_.empty() || !folder_.empty();
    // A recording's header must hold the seed, so one is drawn now if neither the options nor a
    // replay gave one.
    if (recording_ && !seed_) seed_ = std::random_device{}();
    return true;
}

void ReplaySession::PrepareFolder() {
    {
        const std::string folder = DefaultReplayFolder();
        std::error_code failure;
        if (!folder.empty()) fs::create_directories(Utf8Path(folder), failure);
        std::string why;
        if (folder.empty()) {
            Warn("no replay folder (neither XDG_DATA_HOME nor HOME is set)");
        } else if (failure) {
            Warn("cannot create the replay folder " + folder + ": " + failure.message());
        } else if (!CanWrite(Utf8String(Utf8Path(folder) / "trishot_probe"), why)) {
            Warn("cannot write into the replay folder " + folder + ": " + why);
        } else {
            // Set only once the checks above have passed. Unfinished recordings are dealt with
            // before this run has a part file of its own, so it cannot be among them.
            folder_ = folder;
            FinishCutRecordings(folder_, std::cerr);
        }
    }
}

std::uint64_t ReplaySession::LastIteration(const Journal& journal) {
    const std::uint64_t messages = journal.messages.Total();
    return messages > 0 ? messages - 1 : 0;
}

KitBackend& ReplaySession::TakeOverWatched(TheatreKit& stage, ViewerPort& port, std::uint64_t at) {
    // Fetched before the player is reset below. seed_ needs no update, as Prepare took it from
    // this same replay.
    Journal source = player_->Replay();
    at = std::min(at, LastIteration(source));
    NameTheSource(options_.replayPath, FileBytes(options_.replayPath), at);
    startedAt_ = std::time(nullptr);
    PrepareFolder();
    player_.reset();
    // What is heard goes on: the theatre was showing this very iteration.
    return RunAgain(stage, port, std::move(source), at, true);
}

KitBackend& ReplaySession::Practise(TheatreKit& stage, ViewerPort& port, const std::string& path,
                                    Journal replay, std::uint64_t at) {
    at = std::min(at, LastIteration(replay));
    NameTheSource(path, FileBytes(path), at);
    startedAt_ = std::time(nullptr);
    seed_ = replay.header.seed;
    mark_.reset();  // a mark of the run left behind means nothing in this one
    return RunAgain(stage, port, std::move(replay), at, false);
}

bool ReplaySession::SetMark() {
    if (!recorder_) return false;
    mark_ = MarkOf(recorder_->Recorded(), FrameCount);
    return true;
}

KitBackend& ReplaySession::BackToMark(TheatreKit& stage, ViewerPort& port) {
    // Without a mark (the caller asks HasMark first), back to the very start.
    if (!mark_) mark_ = JournalMark{};
    // The prefix is cut before RunAgain, which destroys this recorder. seed_ and startedAt_ stay,
    // so the new recording keeps the run's start time, now flagged as practice.
    Journal prefix = JournalPrefix(recorder_->Recorded(), *mark_);
    source_.practice = true;
    return RunAgain(stage, port, std::move(prefix), mark_->iteration, false);
}

// Rebuilds the layers as recorder over takeover over seeded random over stage, and returns the
// recorder, which the game must call from then on. The replayed stretch passes through the
// recorder too, so the new journal is whole from the start. The caller sets source_, seed_ and
// startedAt_ first.
KitBackend& ReplaySession::RunAgain(TheatreKit& stage, ViewerPort& port, Journal source,
                                    std::uint64_t at, bool keepMusic) {
    stage.Rewind();
    stage.SetMode(TheatreKit::Mode::kSeek);
    // Unpumped while it re-simulates: a pump an iteration would cost more than the iterations.
    stage.processMessage = [] { return 0; };
    auto random = std::make_unique<SeededRandomKit>(stage, *seed_);
    auto takeover = std::make_unique<TakeoverKit>(*random, std::move(source), at);
    // Runs later, when the takeover happens and RunAgain has returned: `at` and `keepMusic` are
    // copied, while `stage` and `port` are held by reference and must still exist then.
    takeover->tookOver = [this, &stage, &port, at, keepMusic] {
        stage.processMessage = {};
        stage.SetMode(TheatreKit::Mode::kShow);
        if (!keepMusic || stage.MusicHeard() != stage.Music()) {
            // The music the game last started, where it would be by now.
            stage.StopHeardMusic();
            const int music = stage.Music();
            if (music >= 0) {
                // At iteration 600 with music started at 480, 120 iterations have passed and play
                // resumes 2000 ms in. The min keeps the unsigned difference from wrapping.
                const double since = static_cast<double>(at - std::min(at, stage.MusicSince()));
                port.PlayLoopFrom(music, std::llround(since * 1000.0 / 60));
                stage.MusicNowHeard(music);
            }
        }
        // The new part file holds the run up to here now: the old one can go.
        if (oldPart_) oldPart_->Discard();
        oldPart_.reset();
    };
    // Torn down from the top, so that no layer outlives the one it refers to: the recorder goes
    // before the old takeover, and that before the old random kit. Moving the pointers leaves the
    // new kits at the addresses already handed out.
    player_.reset();
    recorder_.reset();
    takeover_ = std::move(takeover);
    random_ = std::move(random);
    bestScore_ = 0;
    const JournalHeader header = RecordingHeader();
    recorder_ = std::make_unique<JournalRecorder>(*takeover_, header);
    if (!folder_.empty()) {
        // The old file stays until the takeover, so a run that dies while replaying still leaves
        // the fuller recording behind.
        if (part_) oldPart_ = std::move(part_);
        part_ = std::make_unique<PartWriter>(FreePartPath(folder_, startedAt_), header);
    }
    return *recorder_;
}

JournalHeader ReplaySession::RecordingHeader() const {
    JournalHeader header = source_;
    header.gameVersion = gameVersion_;
    header.seed = *seed_;
    header.mode = options_.headless ? RecordedMode::kHeadless : RecordedMode::kWindow;
    header.refreshHz = options_.headless ? static_cast<std::uint32_t>(options_.refreshHz) : 0;
    header.startedAt = static_cast<std::int64_t>(startedAt_);
    return header;
}

// Returns the outermost layer, which the game must use in place of `real`. A replay that is only
// watched gets a player and no recorder. A takeover can be recorded, so its recorder sits on top
// and captures the replayed part as well.
KitBackend& ReplaySession::Wrap(KitBackend& real) {
    KitBackend* below = &real;
    if (journal_ && options_.takeOverAt) {
        KitBackend* live = &real;
        if (!options_.headless) {
            quiet_ = std::make_unique<TheatreKit>(real);
            quiet_->SetMode(TheatreKit::Mode::kSeek);
            live = quiet_.get();
        }
        takeover_ =
            std::make_unique<TakeoverKit>(*live, std::move(*journal_), *options_.takeOverAt);
        journal_.reset();
        below = takeover_.get();
        if (quiet_) {
            // Shown and heard from the takeover on, with the music the game last started.
            takeover_->tookOver = [this] {
                quiet_->SetMode(TheatreKit::Mode::kShow);
                if (quiet_->Music() >= 0) quiet_->PlaySoundHandle(quiet_->Music(), kPlayLoop, 1);
            };
        }
    } else if (journal_) {
        player_ = std::make_unique<JournalPlayer>(real, std::move(*journal_));
        journal_.reset();
        return *player_;
    }
    if (!recording_) return *below;
    const JournalHeader header = RecordingHeader();
    recorder_ = std::make_unique<JournalRecorder>(*below, header);
    if (!folder_.empty())
        part_ = std::make_unique<PartWriter>(FreePartPath(folder_, startedAt_), header);
    return *recorder_;
}

KitBackend& ReplaySession::Rewind(KitBackend& real) {
    Journal replay = player_->Replay();
    player_ = std::make_unique<JournalPlayer>(real, std::move(replay));
    return *player_;
}

void ReplaySession::AfterFrame(const ShootGame& game) {
    if (!player_ && !recorder_ && !takeover_) return;
    // Tracked on each call, ahead of the checkpoint test, so a peak between checkpoints is not
    // lost.
    bestScore_ = std::max(bestScore_, Score(game));
    if (part_) part_->AfterIteration(*recorder_, FrameCount, Summary(game), bestScore_);
    // Iteration 0 is excluded by name, since it leaves no remainder and would pass as a
    // checkpoint. Dumping the whole state is left to checkpoint iterations.
    if (FrameCount == 0 || FrameCount % kCheckpointEvery != 0) return;
    const std::vector<StateField> fields = Fields(DumpState(game));
    if (recorder_) recorder_->AfterIteration(FrameCount, fields);
    if (player_) player_->AfterIteration(FrameCount, fields);
    if (takeover_) takeover_->AfterIteration(FrameCount, fields);
}

ExitStatus ReplaySession::Finish(const ShootGame& game) {
    if (takeover_ && takeover_->Diverged()) {
        // The run never went live: nothing of it is worth keeping.
        if (part_) part_->Discard();
        return Diverged(*takeover_->Diverged(), game);
    }
    if (takeover_ && !takeover_->Live()) {
        std::cerr << "trishot: the run ended at iteration " << FrameCount
                  << ", before the takeover at " << takeover_->At() << '\n';
    }
    if (oldPart_) oldPart_->Discard();
    if (recorder_) {
        recorder_->Finish(FrameCount, Summary(game), bestScore_);
        SaveRecording();
        return ExitStatus::kNormalEnd;
    }
    if (!player_) return ExitStatus::kNormalEnd;
    player_->Finish(FrameCount, Summary(game));
    if (player_->ReachedTheCut()) {
        std::cerr << "trishot: the recording ends at iteration " << FrameCount
                  << ": the run was cut short\n";
    }
    const std::optional<Divergence>& divergence = player_->Diverged();
    if (!divergence) return ExitStatus::kNormalEnd;
    return Diverged(*divergence, game);
}

ExitStatus ReplaySession::Diverged(const Divergence& divergence, const ShootGame& game) {
    std::cerr << "trishot: replay diverged at iteration " << divergence.iteration << ": "
              << divergence.what;
    if (!divergence.fields.empty()) {
        const nlohmann::json state = DumpState(game);
        std::cerr << "; first differing fields:";
        for (const std::string& name : divergence.fields) {
            std::cerr << ' ' << name;
            // A const json object must not be indexed by a key it lacks, so the name is checked
            // first; a differing field may be absent from the present state.
            if (state.contains(name)) std::cerr << " (now " << state[name].dump() << ')';
            if (&name != &divergence.fields.back()) std::cerr << ',';
        }
    }
    std::cerr << '\n';
    return ExitStatus::kReplayDiverged;
}

// The two targets are independent: failing to write the requested path does not stop the folder
// copy. The part file is discarded only after the finished replay is saved, and rotation comes
// last so that it counts the new file.
void ReplaySession::SaveRecording() {
    const Journal& journal = recorder_->Recorded();
    std::string why;
    if (!recordPath_.empty() && !SaveReplay(recordPath_, journal, why)) {
        Warn("cannot write the replay " + recordPath_ + ": " + why);
    }
    if (folder_.empty()) return;
    const std::string path = FreeReplayPath(folder_, startedAt_, bestScore_,
                                            journal.header.practice ? kPracticeSuffix : "");
    if (part_ && !part_->Error().empty()) {
        Warn("cannot write the recording's part file " + part_->Path() + ": " + part_->Error());
    }
    if (!SaveReplay(path, journal, why)) {
        // The part file stays: the next start finishes what it holds.
        Warn("cannot write the replay " + path + ": " + why);
        return;
    }
    if (part_) part_->Discard();
    std::string rotateError;
    RotateReplayFolder(folder_, kReplaysKept, rotateError);
    if (!rotateError.empty()) Warn("replay folder rotation: " + rotateError);
}
