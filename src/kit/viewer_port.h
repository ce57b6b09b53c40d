// What a window offers the person watching it, beside the game's own
// operations: the viewer's keys, the theatre's bar over the output, a note in
// the window's title, and sound held or placed. The SDL kit answers it in a
// window; headless runs and the logic tests' fakes answer with nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A viewer's key, by what it is, not by what it does: the theatre decides.
// A controller's d-pad, shoulders and A arrive as the keys they stand for.
enum class ViewerKey : std::uint8_t {
    kSpace,
    kRight,
    kLeft,
    kPageDown,
    kPageUp,
    kHome,
    kEnd,
    kDigit1,  // kDigit1 to kDigit6 follow each other
    kDigit2,
    kDigit3,
    kDigit4,
    kDigit5,
    kDigit6,
    kSlower,  // a controller's d-pad down
    kFaster,  // a controller's d-pad up
    kScreenshot,
    kTakeOver,    // Return, a controller's Y: play on from the shown frame
    kMark,        // F5 (rebindable): set a mark
    kBackToMark,  // F9 (rebindable): go back to it
};

// What the theatre's bar shows: where the shown frame is in the run.
struct TheatreBarView {
    std::uint64_t iteration = 0;  // the shown frame's
    std::uint64_t last = 0;       // the run's last frame
    std::int64_t timeMs = 0;      // of the shown frame, from the run's first frame
    std::int64_t totalMs = 0;
    std::string scene;
    std::string speed;  // "1x", "0.25x"...
    bool paused = false;
    bool ended = false;                      // paused on the run's last frame
    std::vector<std::uint64_t> sceneStarts;  // the iterations where each scene begins
    std::vector<std::string> hints;          // the keys that work, shown while paused
};

class ViewerPort {
  public:
    virtual ~ViewerPort() = default;

    // The viewer's keys pressed since the last call, oldest first. A tap on the picture
    // comes as Space.
    virtual std::vector<ViewerKey> TakeKeys() = 0;
    // Where a finger dragged along the bar last, since the last call: 0 the run's start,
    // 1 its end. None when no finger did.
    virtual std::optional<double> TakeBarSeek() { return std::nullopt; }
    // What the bar shows from now on. It is drawn over the output (never on
    // the canvas) while paused and for a while after any key.
    virtual void ShowBar(const TheatreBarView& bar) = 0;
    // The bar goes for good (a replay taken over).
    virtual void HideBar() {}
    // The player plays on live (a replay taken over): the touch controls follow the
    // player's setting again, where a watched run held them off.
    virtual void HandToPlayer() {}
    // Holds every sound where it is, or lets them go on.
    virtual void PauseSound(bool paused) = 0;
    // Plays `sound` looping as if it had started `offsetMs` ago.
    virtual void PlayLoopFrom(int sound, std::int64_t offsetMs) = 0;
    // A short note in the window's title, for two seconds.
    virtual void NoteInTitle(const std::string& note) = 0;
};

// The viewer with nothing behind it: no keys, nothing shown (headless runs).
class NoViewer : public ViewerPort {
  public:
    std::vector<ViewerKey> TakeKeys() override { return {}; }
    void ShowBar(const TheatreBarView&) override {}
    void PauseSound(bool) override {}
    void PlayLoopFrom(int, std::int64_t) override {}
    void NoteInTitle(const std::string&) override {}
};
