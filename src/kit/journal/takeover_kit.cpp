/*
 * Plays a journal back to the game until a chosen iteration, then passes input and clock to the
 * kit below for good. ProcessMessage counts iterations and makes the switch, and the other calls
 * follow its flag. A replay that has diverged by then never hands over, since the count matches
 * only once.
 */
#include "kit/journal/takeover_kit.h"

#include <utility>

TakeoverKit::TakeoverKit(KitBackend& live, Journal source, std::uint64_t at)
    : ForwardingKit(live), player_(live, std::move(source)), at_(at) {}

void TakeoverKit::GoLive() {
    live_ = true;
    lastReading_ = static_cast<std::uint32_t>(player_.LastReading());
    liveBase_ = static_cast<std::uint32_t>(Inner().GetTimeMs());
    if (tookOver) tookOver();
}

int TakeoverKit::ProcessMessage() {
    if (!live_ && asked_ == at_ && !player_.Diverged()) GoLive();
    ++asked_;
    return live_ ? Inner().ProcessMessage() : player_.ProcessMessage();
}

int TakeoverKit::GetTimeMs() {
    // With a last replay reading of 5000 and a takeover at 812 below, a live 828 reads as 5016.
    if (!live_) return player_.GetTimeMs();
    // Unsigned, so the sum wraps as the game's 32-bit clock does.
    const std::uint32_t since = static_cast<std::uint32_t>(Inner().GetTimeMs()) - liveBase_;
    return static_cast<int>(lastReading_ + since);
}

int TakeoverKit::IsKeyPressed(int code) {
    return live_ ? Inner().IsKeyPressed(code) : player_.IsKeyPressed(code);
}

int TakeoverKit::GetPadInput(int type) {
    return live_ ? Inner().GetPadInput(type) : player_.GetPadInput(type);
}

void TakeoverKit::AfterIteration(std::uint64_t iteration, const std::vector<StateField>& fields) {
    if (iteration <= at_) player_.AfterIteration(iteration, fields);
}
