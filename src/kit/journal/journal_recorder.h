// The recording kit: passes every call on to the real backend and keeps each
// answer the game cannot compute itself (clock, pad, Escape, window closed)
// in memory; the entry writes the journal out when the run ends, and hands
// what is new now and then to a part file's writer thread (see part_writer.h),
// so recording never waits on the disk during a frame.
#pragma once

#include <vector>

#include "kit/journal/forwarding_kit.h"
#include "kit/journal/journal.h"

class JournalRecorder : public ForwardingKit {
  public:
    // `header` holds what is known at the start: version, seed, mode, start time.
    JournalRecorder(KitBackend& inner, const JournalHeader& header);

    int ProcessMessage() override;
    int GetTimeMs() override;
    int IsKeyPressed(int code) override;
    int GetPadInput(int type) override;

    // The state after iteration `iteration`'s flip; kept when it is a checkpoint.
    void AfterIteration(std::uint64_t iteration, const std::vector<StateField>& fields);
    // Closes the journal with how the run ended.
    void Finish(std::uint64_t iterations, const RunSummary& final, std::int64_t bestScore);

    const Journal& Recorded() const { return journal_; }

    // The answers and checkpoints recorded since the last call (the first:
    // since the start), with the checkpoints' field names when it has any.
    Journal TakeNewAnswers();

  private:
    // How much of a kind of answers an earlier TakeNewAnswers took.
    struct Taken {
        std::size_t run = 0;
        std::uint64_t count = 0;  // of that run's answers
    };
    static AnswerRuns RunsSince(const AnswerRuns& all, Taken& taken);

    Journal journal_;
    std::size_t clockTaken_ = 0;
    Taken padTaken_, keysTaken_, messagesTaken_;
    std::size_t checkpointsTaken_ = 0;
};

// Field checksums in the order of `names`; a field the state lacks counts as null.
std::vector<std::uint32_t> FieldSums(const std::vector<std::string>& names,
                                     const std::vector<StateField>& fields);
