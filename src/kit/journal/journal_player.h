// The replaying kit: answers the clock, the pad, Escape and the window-closed
// question from a journal and passes everything else (drawing, sound, pacing)
// on to the real backend, so the game runs exactly as it did when recorded.
// The real backend is still asked whether the viewer closed the window or
// pressed Escape: that stops the playback early, which is not a divergence.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/journal/forwarding_kit.h"
#include "kit/journal/journal.h"

// Where and how a playback parted from its replay.
struct Divergence {
    std::uint64_t iteration = 0;
    std::string what;
    // State fields whose checksums differ at a checkpoint, in the state's order.
    std::vector<std::string> fields;
};

class JournalPlayer : public ForwardingKit {
  public:
    JournalPlayer(KitBackend& inner, Journal journal);

    int ProcessMessage() override;
    int GetTimeMs() override;
    int IsKeyPressed(int code) override;
    int GetPadInput(int type) override;

    // The state after iteration `iteration`'s flip, compared with the replay's
    // checkpoint there, if it has one. A difference ends the run at the next
    // ProcessMessage.
    void AfterIteration(std::uint64_t iteration, const std::vector<StateField>& fields);
    // Compares how the run ended with how the recorded one did.
    void Finish(std::uint64_t iterations, const RunSummary& final);

    const std::optional<Divergence>& Diverged() const { return divergence_; }
    // The viewer closed the window or pressed Escape, or --frames ended the run.
    bool StoppedEarly() const { return stoppedEarly_; }
    // A cut replay played to its last recorded iteration, all its checks passed.
    bool ReachedTheCut() const { return reachedCut_ && !divergence_; }
    const Journal& Replay() const { return journal_; }
    // The clock reading given last (0 before the first).
    std::int32_t LastReading() const { return clockRead_ > 0 ? journal_.clock[clockRead_ - 1] : 0; }

  private:
    class Cursor {
      public:
        explicit Cursor(const AnswerRuns& answers) : answers_(answers) {}
        std::optional<std::int32_t> Next();
        bool Done() const { return run_ == answers_.runs.size(); }

      private:
        const AnswerRuns& answers_;
        std::size_t run_ = 0;
        std::uint64_t used_ = 0;
    };

    void Diverge(std::uint64_t iteration, const std::string& what,
                 std::vector<std::string> fields = {});
    std::uint64_t Iteration() const { return messagesAsked_ > 0 ? messagesAsked_ - 1 : 0; }
    bool Ended() const { return divergence_.has_value() || stoppedEarly_ || reachedCut_; }
    // Asked after the end: a cut replay answers nothing more, and that is no divergence.
    void ReadPastTheEnd(const std::string& what) {
        if (!Ended()) Diverge(Iteration(), what);
    }

    Journal journal_;
    Cursor pad_{journal_.pad};
    Cursor keys_{journal_.keys};
    Cursor messages_{journal_.messages};
    std::size_t clockRead_ = 0;
    std::size_t nextCheckpoint_ = 0;
    std::uint64_t messagesAsked_ = 0;
    std::optional<Divergence> divergence_;
    bool stoppedEarly_ = false;
    bool reachedCut_ = false;
};
