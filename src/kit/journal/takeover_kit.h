// The taking-over kit: answers the game from a replay up to an iteration, as
// the replaying kit does (its checks included), then hands the game to the
// kit below it for good. Its clock goes on from the replay's last reading
// plus the time the kit below counts from the takeover, so the game sees no
// jump. A recording kit above it keeps the replay's answers, then the live ones.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "kit/journal/journal_player.h"

class TakeoverKit : public ForwardingKit {
  public:
    // `at`: the first iteration played live (at most the replay's last).
    TakeoverKit(KitBackend& live, Journal source, std::uint64_t at);

    int ProcessMessage() override;
    int GetTimeMs() override;
    int IsKeyPressed(int code) override;
    int GetPadInput(int type) override;

    // The state after iteration `iteration`'s flip: checked against the
    // replay's checkpoints up to the takeover.
    void AfterIteration(std::uint64_t iteration, const std::vector<StateField>& fields);

    bool Live() const { return live_; }
    std::uint64_t At() const { return at_; }
    // How the replay parted from the game before the takeover.
    const std::optional<Divergence>& Diverged() const { return player_.Diverged(); }
    const Journal& Source() const { return player_.Replay(); }

    // Called once, as the game starts the takeover's iteration, before it asks anything live.
    std::function<void()> tookOver;

  private:
    void GoLive();

    JournalPlayer player_;
    std::uint64_t at_;
    std::uint64_t asked_ = 0;  // ProcessMessage calls: the iteration under way, plus one
    bool live_ = false;
    std::uint32_t lastReading_ = 0;  // the replay's last clock reading
    std::uint32_t liveBase_ = 0;     // the kit below's reading at the takeover
};
