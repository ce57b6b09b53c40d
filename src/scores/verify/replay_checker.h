// Plays replays again, one after another, in one process: the headless kit
// and the media are started and loaded once, at the first run. A run is
// verified when it plays to its end with no divergence; its score and stage
// are the game's own, read from its state as it plays.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scores/store/run_store.h"

class SdlKit;
class VerifierKit;

class ReplayChecker {
  public:
    // `mediaDirs` as the kit's (empty: the usual places).
    ReplayChecker(std::string boardVersion, std::vector<std::string> mediaDirs);
    ~ReplayChecker();

    // Called once, when the first run's loads are done: the worker locks itself down then.
    std::function<void()> loaded;

    Verdict Check(const std::vector<std::uint8_t>& file);

  private:
    std::string boardVersion_;
    std::unique_ptr<SdlKit> kit_;
    std::unique_ptr<VerifierKit> verifierKit_;
};
