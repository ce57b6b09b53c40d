// Plays replays again, one after another, in one process: the headless kit
// and the media are started and loaded once, by Warm or the first run. A run is
// verified when it plays to its end with no divergence; its score and stage
// are the game's own, read from its state as it plays.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/journal/journal.h"
#include "scores/store/run_store.h"

class SdlKit;
class VerifierKit;

class ReplayChecker {
  public:
    // `mediaDirs` as the kit's (empty: the usual places).
    ReplayChecker(std::string boardVersion, std::vector<std::string> mediaDirs);
    ~ReplayChecker();

    // Starts the kit and loads the media by playing an empty run; false when
    // they cannot be (the reason on stderr). Check does it at its first run otherwise.
    bool Warm();

    Verdict Check(const std::vector<std::uint8_t>& file);

  private:
    // The game over `journal`: a refusal when the kit or the media failed;
    // otherwise none, with the divergence in words when it parted from the journal.
    std::optional<Verdict> Play(Journal journal, std::int64_t& best, int& stage,
                                std::string& divergence);

    std::string boardVersion_;
    std::unique_ptr<SdlKit> kit_;
    std::unique_ptr<VerifierKit> verifierKit_;
};
