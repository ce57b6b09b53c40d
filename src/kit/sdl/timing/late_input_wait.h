// How late a window reads input before a present. Reading the pump right after
// the last present leaves a press waiting up to a whole period for the pump and
// then a period more in the pacer's sleep; reading it as late as the frame's
// own work allows leaves only that work. The present times stay where the pacer
// has them: only the start of the frame moves.
// Pure logic over times on the pacer's clock; FlipPacer does the waiting.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

// The setting: adapt to the measured work, never wait, or a fixed number of
// milliseconds after the previous present's time.
inline constexpr int kFrameDelayAuto = -1;
inline constexpr int kFrameDelayOff = 0;

class LateInputWait {
  public:
    explicit LateInputWait(int frameDelayMs) : frameDelayMs_(frameDelayMs) {}

    // When to read input for a present due at `dueMs`; nothing when the frame
    // should start at once (off, no work measured yet, or too little room).
    std::optional<double> TargetMs(double dueMs, double periodMs, bool vsync) const;
    // The frame's work began (the pump) and ended (ready to present), and
    // when that present was due. A frame ready after its due time was late.
    void Pumped(double nowMs) { pumpedMs_ = nowMs; }
    void Ready(double nowMs, double dueMs, double periodMs, bool vsync);
    // Under vsync: the present came a refresh late although the frame was
    // ready in time (the present's own work): the same as a late frame.
    void MissedRefresh(double periodMs, bool vsync);

    // A high quantile of the recent frames' work, from the pump to ready.
    double WorkMs() const;
    double MarginMs() const { return marginMs_; }
    bool Adapts() const { return frameDelayMs_ == kFrameDelayAuto; }
    // The player changed the setting (the pause menu); from the next frame on.
    void SetFrameDelayMs(int frameDelayMs) { frameDelayMs_ = frameDelayMs; }

  private:
    void Late(double byMs, double periodMs, bool vsync);

    int frameDelayMs_;
    // About two seconds of frames at 60 Hz.
    static constexpr std::size_t kHistory = 120;
    std::array<double, kHistory> work_{};
    std::size_t workCount_ = 0;
    std::size_t workNext_ = 0;
    double pumpedMs_ = -1;
    double marginMs_ = 2.0;
};
