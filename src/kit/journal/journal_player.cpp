/*
 * Feeds a recorded run back to the game and notes the first point where the two part. Each
 * question moves its own cursor through the journal, and running out of answers counts as a
 * divergence unless the playback has already ended. Ending is never abrupt: a flag is set, and the
 * game learns of it from the -1 of the next ProcessMessage. The main loop has to call
 * AfterIteration as it goes and Finish once at the end.
 */
#include "kit/journal/journal_player.h"

#include <utility>

#include "kit/journal/journal_recorder.h"

namespace {

std::string Differs(const char* what, std::int64_t recorded, std::int64_t now) {
    return std::string(what) + " (recorded " + std::to_string(recorded) + ", now " +
           std::to_string(now) + ")";
}

}  // namespace

// A run of value 5 and count 3 answers 5 three times; the third call moves on to the next run.
std::optional<std::int32_t> JournalPlayer::Cursor::Next() {
    if (Done()) return std::nullopt;
    const AnswerRun& run = answers_.runs[run_];
    if (++used_ >= run.count) {
        ++run_;
        used_ = 0;
    }
    return run.value;
}

// The cursors refer into journal_, so a copied player would still read the first one's journal.
JournalPlayer::JournalPlayer(KitBackend& inner, Journal journal)
    : ForwardingKit(inner), journal_(std::move(journal)) {}

void JournalPlayer::Diverge(std::uint64_t iteration, const std::string& what,
                            std::vector<std::string> fields) {
    // Only the first divergence is kept, and none is noted once the viewer has stopped the run.
    if (divergence_ || stoppedEarly_) return;
    divergence_ = Divergence{iteration, what, std::move(fields)};
}

int JournalPlayer::ProcessMessage() {
    // Counted before any return, as Iteration() takes the number of the current iteration, from 0,
    // from it.
    ++messagesAsked_;
    if (Ended()) return -1;
    // The real backend pumps its events: the viewer may close the window.
    if (Inner().ProcessMessage() != 0) {
        stoppedEarly_ = true;
        return -1;
    }
    const std::optional<std::int32_t> answer = messages_.Next();
    if (!answer && journal_.header.cutShort) {
        reachedCut_ = true;  // the recording ends here; Finish checks the rest
        return -1;
    }
    if (!answer) {
        Diverge(Iteration(), "the game went on after the replay's last iteration");
        return -1;
    }
    return *answer;
}

int JournalPlayer::GetTimeMs() {
    // Past the end the last reading repeats, so time stands still for the game until it stops.
    if (clockRead_ < journal_.clock.size()) return journal_.clock[clockRead_++];
    ReadPastTheEnd("the game read the clock more often than the replay holds");
    return journal_.clock.empty() ? 0 : journal_.clock.back();
}

int JournalPlayer::IsKeyPressed(int code) {
    // Taken even when the playback has ended, so that Finish does not find it left over after a
    // cut.
    const std::optional<std::int32_t> answer = keys_.Next();
    if (Ended()) return 1;
    if (Inner().IsKeyPressed(code) != 0) {
        stoppedEarly_ = true;
        return 1;
    }
    if (!answer) {
        ReadPastTheEnd("the game asked for Escape more often than the replay holds");
        return 1;
    }
    return *answer;
}

int JournalPlayer::GetPadInput(int) {
    const std::optional<std::int32_t> answer = pad_.Next();
    if (answer) return *answer;
    ReadPastTheEnd("the game read the pad more often than the replay holds");
    return 0;
}

void JournalPlayer::AfterIteration(std::uint64_t iteration, const std::vector<StateField>& fields) {
    const std::vector<Checkpoint>& checkpoints = journal_.checkpoints;
    // Skips checkpoints of iterations already passed. The index only moves forward, so they must
    // be in ascending order.
    while (nextCheckpoint_ < checkpoints.size() &&
           checkpoints[nextCheckpoint_].iteration < iteration) {
        ++nextCheckpoint_;
    }
    if (nextCheckpoint_ == checkpoints.size() ||
        checkpoints[nextCheckpoint_].iteration != iteration) {
        return;
    }
    const std::vector<std::uint32_t> now = FieldSums(journal_.checkpointFields, fields);
    const std::vector<std::uint32_t>& recorded = checkpoints[nextCheckpoint_].fieldSums;
    std::vector<std::string> differing;
    for (std::size_t i = 0; i < now.size() && i < recorded.size(); ++i) {
        if (now[i] != recorded[i]) differing.push_back(journal_.checkpointFields[i]);
    }
    ++nextCheckpoint_;
    if (!differing.empty()) Diverge(iteration, "the state differs at a checkpoint", differing);
}

void JournalPlayer::Finish(std::uint64_t iterations, const RunSummary& final) {
    if (divergence_ || stoppedEarly_) return;
    const JournalHeader& h = journal_.header;
    // A different length makes the later comparisons pointless, so it is reported alone.
    if (iterations != h.iterations) {
        Diverge(iterations,
                Differs("the run's length in iterations", static_cast<std::int64_t>(h.iterations),
                        static_cast<std::int64_t>(iterations)));
        return;
    }
    // Equal lengths do not prove equal questions: the game may have asked for fewer answers than
    // were recorded.
    if (!messages_.Done() || !keys_.Done() || !pad_.Done() || clockRead_ != journal_.clock.size()) {
        Diverge(iterations, "the game ended with answers of the replay left over");
        return;
    }
    std::vector<std::string> fields;
    // All three values are compared before reporting, so one divergence lists every difference.
    if (final.score != h.final.score)
        fields.push_back(Differs("score", h.final.score, final.score));
    if (final.lives != h.final.lives)
        fields.push_back(Differs("lives", h.final.lives, final.lives));
    if (final.state != h.final.state)
        fields.push_back(Differs("state", h.final.state, final.state));
    if (!fields.empty()) Diverge(iterations, "the final summary differs", fields);
}
