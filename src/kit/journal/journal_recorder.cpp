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

std::vector<std::uint32_t> FieldSums(const std::vector<std::string>& names,
                                     const std::vector<StateField>& fields) {
    std::vector<std::uint32_t> sums;
    sums.reserve(names.size());
    for (const std::string& name : names) {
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
