// A run recorded across the kit's own pause for a lost controller: the pause
// happens inside one ProcessMessage (no iteration runs while it lasts), the
// clock jumps over it and the pad goes quiet after it; the replay answers
// from its records, never pauses, and the game sees exactly what it saw.
#include <gtest/gtest.h>

#include <vector>

#include "frame/frame_clock.h"
#include "frame/game_frame.h"
#include "kit/journal/journal_player.h"
#include "kit/journal/journal_recorder.h"
#include "support/recording_kit.h"

namespace {

constexpr std::uint32_t kRemovedAtFlip = 700;
constexpr int kPausedMs = 4321;

// The real kit as the recorder meets it: a controller held right until it is
// pulled at flip 700, where ProcessMessage waits on the pause screen until a
// key is pressed.
class ControllerPulledKit : public RecordingKit {
  public:
    int ProcessMessage() override {
        if (flips == kRemovedAtFlip && !paused_) {
            paused_ = true;
            nowMs += kPausedMs;
        }
        return RecordingKit::ProcessMessage();
    }

  private:
    bool paused_ = false;
};

struct Seen {
    int state = 0;
    int clock = 0;
    int pad = 0;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> RunFrame(KitBackend& kit, const std::function<void()>& afterFrame) {
    ResetFrameGlobals();
    InstallKit(&kit);
    GameFrame frame;
    std::vector<Seen> seen;
    frame.afterFrame = [&] {
        seen.push_back({frame.CurrentState(), GetTimeMs(), GetPadInput(1)});
        afterFrame();
    };
    frame.Run();
    InstallKit(nullptr);
    return seen;
}

std::vector<StateField> State() {
    return {{"frame", std::to_string(FrameCount)}};
}

TEST(JournalFaultPause, ARecordingMadeAcrossAControllerRemovalPlaysBackExactly) {
    ControllerPulledKit real;
    real.msPerFlip = 17;
    real.padScript = [](std::uint32_t flips) {
        if (flips == 60) return kPadButton1;  // past the title
        return flips < kRemovedAtFlip ? kPadRight : 0;
    };
    real.closeAtFlip = 1400;
    JournalRecorder recorder(real, JournalHeader{});
    const std::vector<Seen> recorded =
        RunFrame(recorder, [&] { recorder.AfterIteration(FrameCount, State()); });
    recorder.Finish(FrameCount, RunSummary{10, 3, 7}, 10);
    // The pause is in the recording: the clock jumps over it, once.
    int jumps = 0;
    for (size_t i = 1; i < recorded.size(); ++i)
        jumps += recorded[i].clock - recorded[i - 1].clock > 1000;
    ASSERT_EQ(jumps, 1);

    // Played back over a kit that never pauses, on its own clock and pad.
    RecordingKit other;
    other.msPerFlip = 5;
    other.pad = kPadLeft;
    JournalPlayer player(other, recorder.Recorded());
    const std::vector<Seen> replayed =
        RunFrame(player, [&] { player.AfterIteration(FrameCount, State()); });
    player.Finish(FrameCount, RunSummary{10, 3, 7});
    EXPECT_EQ(replayed, recorded);
    EXPECT_FALSE(player.Diverged());
    EXPECT_FALSE(player.StoppedEarly());
}

}  // namespace
