// Follows the sound device as it comes and goes: headphones unplugged, a USB
// headset pulled, or no device at all when the game started. A lost device
// leaves the game silent but playing on; the default device is opened again
// as soon as one is there (at once when one is added, and otherwise tried at
// most every two seconds), and the voices go on from where they would be by
// then. Pure logic over the actions it is given, so it is tested on any clock.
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
        kOff,       // not watching (headless, or no device wanted)
        kPlaying,   // on the device
        kLost,      // the device went: silent, the voices standing still
        kFallback,  // none at start: on the silent stand-in, whose voices move
    };

    // playing: the device opened; otherwise the silent stand-in is playing.
    void Start(DeviceActions actions, bool playing);
    void Stop() { state_ = State::kOff; }
    State Current() const { return state_; }

    // The device the game plays on was removed.
    void DeviceRemoved();
    // A device was added: one to play on again, when the device was lost.
    // While on the stand-in, its own driver's announcements mean nothing.
    void DeviceAdded();
    // The timed retry; call often (each pump).
    void Poll();
    // The game's pause: the voices hold still then, so a pause does not count as missed.
    void SetPaused(bool paused);

  private:
    void TryOpen();
    double MissedMs(double now) const;

    DeviceActions actions_;
    State state_ = State::kOff;
    double lostAtMs_ = 0;
    double lastTryMs_ = 0;
    bool paused_ = false;
    double pausedAtMs_ = 0;
    double pausedMs_ = 0;  // of the time lost, how much was paused
};
