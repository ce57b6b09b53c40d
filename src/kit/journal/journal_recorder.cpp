/*
 * Each of the four overrides asks the wrapped backend, appends its answer to the journal and
 * returns that answer unchanged. AfterIteration adds checksums of the game state at intervals, and
 * Finish fills in the header's closing numbers. TakeNewAnswers copies what was added since its
 * previous call, tracked by the taken positions, and leaves the whole journal in place.
 */
#include "kit/journal/journal_recorder.h"

JournalRecorder::JournalRecorder(KitBackend& inner, const JournalHeader& header)
    : ForwardingKit(inner) {
    journal_.header = header;
}

int JournalRecorder::ProcessMessage() {
    const int answer = Inner().ProcessMessage();
    journal_.messages.Append(answer);
    return answer;
}

int JournalRecorder::GetTimeMs() {
    const int answer = Inner().GetTimeMs();
    journal_.clock.push_back(answer);
    return answer;
}

int JournalRecorder::IsKeyPressed(int code) {
    const int answer = Inner().IsKeyPressed(code);
    journal_.keys.Append(answer);
    return answer;
}

int JournalRecorder::GetPadInput(int type) {
    const int answer = Inner().GetPadInput(type);
    journal_.pad.Append(answer);
    return answer;
}

void JournalRecorder::AfterIteration(std::uint64_t iteration,
                                     const std::vector<StateField>& fields) {
    if (iteration == 0 || iteration % kCheckpointEvery != 0) return;
    // The first checkpoint's names fix the order for later ones, so sums at the same index belong
    // to the same field.
    if (journal_.checkpointFields.empty()) {
        for (const StateField& field : fields) journal_.checkpointFields.push_back(field.name);
    }
    journal_.checkpoints.push_back({iteration, FieldSums(journal_.checkpointFields, fields)});
}

void JournalRecorder::Finish(std::uint64_t iterations, const RunSummary& final,
                             std::int64_t bestScore) {
    journal_.header.iterations = iterations;
    journal_.header.final = final;
    journal_.header.bestScore = bestScore;
}

// The last run may have grown since the previous call, so its part already taken is subtracted.
// With {0 x5} taken, {0 x8, 1 x2} gives {0 x3, 1 x2} and moves `taken` to run 1, count 2. A run
// with nothing new is left out.
AnswerRuns JournalRecorder::RunsSince(const AnswerRuns& all, Taken& taken) {
    AnswerRuns since;
    for (std::size_t i = taken.run; i < all.runs.size(); ++i) {
        AnswerRun run = all.runs[i];
        if (i == taken.run) run.count -= taken.count;
        if (run.count > 0) since.runs.push_back(run);
    }
    if (!all.runs.empty()) taken = {all.runs.size() - 1, all.runs.back().count};
    return since;
}

Journal JournalRecorder::TakeNewAnswers() {
    Journal since;
    since.clock.assign(journal_.clock.begin() + static_cast<std::ptrdiff_t>(clockTaken_),
                       journal_.clock.end());
    clockTaken_ = journal_.clock.size();
    since.pad = RunsSince(journal_.pad, padTaken_);
    since.keys = RunsSince(journal_.keys, keysTaken_);
    since.messages = RunsSince(journal_.messages, messagesTaken_);
    // Field names go along only with new checkpoints; otherwise both lists stay empty.
    if (checkpointsTaken_ < journal_.checkpoints.size()) {
        since.checkpointFields = journal_.checkpointFields;
        since.checkpoints.assign(
            journal_.checkpoints.begin() + static_cast<std::ptrdiff_t>(checkpointsTaken_),
            journal_.checkpoints.end());
        checkpointsTaken_ = journal_.checkpoints.size();
    }
    return since;
}

std::vector<std::uint32_t> FieldSums(const std::vector<std::string>& names,
                                     const std::vector<StateField>& fields) {
    std::vector<std::uint32_t> sums;
    sums.reserve(names.size());
    for (const std::string& name : names) {
        // A missing field still yields a sum, which keeps the result as long as `names`.
        std::string value = "null";
        for (const StateField& field : fields) {
            if (field.name == name) {
                value = field.value;
                break;
            }
        }
        sums.push_back(StateFieldSum(value));
    }
    return sums;
}
