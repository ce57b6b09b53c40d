/*
 * Judges a replay by running the game again over its journal. Check admits the file, Play runs the
 * game with a JournalPlayer installed as the global kit, and a callback after each frame gathers
 * the score and stage and compares checkpoints. The installed kit and FrameCount are process-wide,
 * so only one run may be in progress at a time.
 */
#include "scores/verify/replay_checker.h"

#include <algorithm>
#include <iostream>

#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/journal/journal_player.h"
#include "kit/sdl_kit.h"
#include "scores/verify/run_limits.h"
#include "scores/verify/verifier_kit.h"

namespace {

// Built from the game's separate counters: 12 thousands, 3 hundreds and 4 tens give 12340.
// Widening comes before the multiplication so that large counts do not overflow an int.
std::int64_t Score(const ShootGame& game) {
    return std::int64_t{game.scoreThousands} * 1000 + std::int64_t{game.scoreHundreds} * 100 +
           std::int64_t{game.scoreTens} * 10;
}

// How far a scene is into the game: the stages 1 to 3, and 4 for the game cleared.
int StageOf(int state) {
    struct Reach {
        int state;
        int stage;
    };
    constexpr Reach kReaches[] = {
        {kStateStage1, 1}, {kStateStage2, 2}, {kStateStage3, 3}, {kStateGameClear, 4}};
    for (const Reach& reach : kReaches) {
        if (reach.state == state) return reach.stage;
    }
    // Other scenes count as 0; Play keeps the maximum, so passing through one does not lower the
    // stage reached.
    return 0;
}

std::vector<StateField> Fields(const nlohmann::json& state) {
    std::vector<StateField> fields;
    for (const auto& [name, value] : state.items()) fields.push_back({name, value.dump()});
    return fields;
}

Verdict Refused(std::string reason) {
    Verdict verdict;
    verdict.status = RunStatus::kRefused;
    verdict.reason = std::move(reason);
    return verdict;
}

}  // namespace

ReplayChecker::ReplayChecker(std::string boardVersion, std::vector<std::string> mediaDirs)
    : boardVersion_(std::move(boardVersion)) {
    SdlKitOptions options;
    options.headless.on = true;
    options.headless.frameWanted = [] { return false; };
    options.mediaDirs = std::move(mediaDirs);
    options.seed = 0;
    kit_ = CreateSdlKit(options);
    verifierKit_ = std::make_unique<VerifierKit>(*kit_);
}

ReplayChecker::~ReplayChecker() {
    // Uninstalled first, so the global kit does not point at one being shut down.
    InstallKit(nullptr);
    if (kit_) kit_->FinalizeKit();
}

bool ReplayChecker::Warm() {
    std::int64_t best = 0;
    int stage = 0;
    // An empty journal: the game loads everything, then parts from it at once.
    std::string divergence;
    const std::optional<Verdict> failed = Play(Journal{}, best, stage, divergence);
    if (failed) std::cerr << "trishot-scores verifier: " << failed->reason << '\n';
    return !failed;
}

std::optional<Verdict> ReplayChecker::Play(Journal journal, std::int64_t& best, int& stage,
                                           std::string& divergence) {
    // FrameCount outlives a run, so it is reset before the next. The seed is read from the journal
    // before the player takes the journal over.
    ResetFrameGlobals();
    verifierKit_->BeginRun(journal.header.seed);
    JournalPlayer player(*verifierKit_, std::move(journal));
    InstallKit(&player);
    ShootGame game;
    game.afterFrame = [&] {
        best = std::max(best, Score(game));
        stage = std::max(stage, StageOf(game.CurrentState()));
        // Only the checkpoint below is skipped; the score and stage above are taken on every call.
        // Frame 0 needs its own test because 0 is a multiple of any interval.
        if (FrameCount == 0 || FrameCount % kCheckpointEvery != 0) return;
        player.AfterIteration(FrameCount, Fields(DumpState(game)));
    };
    game.Run();
    // The player is local to this call, so the global must let go of it before returning.
    InstallKit(nullptr);
    // These come before the player's closing comparison, so a failure on the verifier's side is
    // not reported as a divergence of the run.
    if (game.Outcome() == RunOutcome::kKitFailed) return Refused("the verifier's kit failed");
    if (game.Outcome() == RunOutcome::kAssetFailed) return Refused("the verifier's media failed");
    player.Finish(FrameCount, RunSummary{Score(game), game.lives, game.CurrentState()});
    if (const auto& diverged = player.Diverged()) {
        divergence =
            "diverged at iteration " + std::to_string(diverged->iteration) + ": " + diverged->what;
    }
    return std::nullopt;
}

Verdict ReplayChecker::Check(const std::vector<std::uint8_t>& file) {
    Admission admission = AdmitRun(file, boardVersion_);
    if (!admission.journal) return Refused(admission.refusal);
    // Copied, because the journal is moved into Play while the header is still needed for the
    // verdict.
    const JournalHeader header = admission.journal->header;
    std::int64_t best = 0;
    int stage = 0;
    std::string divergence;
    std::optional<Verdict> refused = Play(std::move(*admission.journal), best, stage, divergence);
    if (!refused && !divergence.empty()) refused = Refused(divergence);
    if (refused) {
        refused->gameVersion = header.gameVersion;
        return *refused;
    }
    Verdict verdict;
    verdict.status = RunStatus::kVerified;
    verdict.score = best;
    verdict.stage = stage;
    // Still this run's count: Play resets it at its start, not at its end.
    verdict.iterations = FrameCount;
    // Game time: the iterations at the rate the run was made at (a window's is 60 Hz).
    const std::int64_t hz = header.refreshHz > 0 ? header.refreshHz : 60;
    // Multiplied before dividing to keep the milliseconds: 7200 iterations at 144 Hz give 50000,
    // and at 60 Hz 120000.
    verdict.durationMs = static_cast<std::int64_t>(FrameCount) * 1000 / hz;
    verdict.gameVersion = header.gameVersion;
    verdict.practice = RunIsPractice(header);
    return verdict;
}
