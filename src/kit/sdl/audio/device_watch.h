// Follows the sound device as it comes and goes: headphones unplugged, a USB
// headset pulled, or no device yet when the game started. Without a device
// the game plays on silently and its voices stand still; the default device is
// opened as soon as one is there (at once when one is added, and otherwise
// tried at most every two seconds), and the voices go on from where they would
// be by then. Pure logic over the actions it is given, so it is tested on any
// clock.
#pragma once

#include <functional>
#include <string>

struct DeviceActions {
    std::function<double()> nowMs;  // any clock that counts real time
    // Opens the default device, not yet playing; false with the reason.
    std::function<bool(std::string& why)> open;
    // Lets go of the device that was lost.
    std::function<void()> close;
    // Moves the voices on by what they missed, then starts the device.
    std::function<void(double missedMs)> resume;
    // One line for the player (stderr).
    std::function<void(const std::string& line)> say;
};

inline constexpr double kDeviceRetryMs = 2000;

class DeviceWatch {
  public:
    enum class State {
        kOff,      // not watching (headless, or the driver itself did not start)
        kPlaying,  // on the device
        kLost,     // the device went
        kNone,     // none since the start
    };

    // From `state`: kPlaying with the device open, kNone without one.
    void Start(DeviceActions actions, State state);
    void Stop() { state_ = State::kOff; }
    State Current() const { return state_; }
    bool Waiting() const { return state_ == State::kLost || state_ == State::kNone; }

    // The device the game plays on was removed.
    void DeviceRemoved();
    // A device was added: one to play on, when the game has none.
    void DeviceAdded();
    // The timed retry; call often (each pump).
    void Poll();
    // The game's pause: the voices hold still then, so a pause does not count as missed.
    void SetPaused(bool paused);

  private:
    void Wait(State state);
    void TryOpen();
    double MissedMs(double now) const;

    DeviceActions actions_;
    State state_ = State::kOff;
    double sinceMs_ = 0;  // when the device went (or the watch began without one)
    double lastTryMs_ = 0;
    bool paused_ = false;
    double pausedAtMs_ = 0;
    double pausedMs_ = 0;  // of the time without a device, how much was paused
};
