// A private X display for end-to-end tests of the real window: Xvfb with a
// screen of a chosen size (it picks a free display number itself), a window
// manager when one is installed (fullscreen needs one, as on any desktop),
// the game started on it, keys and resizes sent with xdotool, and the screen
// read back through Xlib.
#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "screenshot.h"

class XSession {
  public:
    XSession() = default;
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession();

    // false with the reason when this machine cannot give a working display.
    bool Start(int width, int height, const std::string& workDir, std::string& why);
    const std::string& Display() const { return display_; }
    bool HasWindowManager() const { return wm_ > 0; }
    // Runs a shell command with DISPLAY set; its standard output.
    std::string Run(const std::string& command) const;
    // The whole screen as it shows now.
    Picture GrabScreen() const;

  private:
    std::string display_;
    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
};

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// One run of the game in a window on a session.
class WindowGame {
  public:
    // `configHome` is the XDG_CONFIG_HOME it sees (its settings folder's parent);
    // `binary` another copy of the program; `env` more NAME=VALUE settings.
    WindowGame(XSession& session, const std::vector<std::string>& args, const std::string& workDir,
               const std::string& configHome, const std::string& binary = "",
               const std::vector<std::string>& env = {});
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;
    ~WindowGame();

    // Waits for the mapped window and gives it the focus; false when none came.
    bool WaitForWindow();
    WindowGeometry Geometry() const;
    // Waits until the window has this size; false after the timeout.
    bool WaitForSize(int width, int height, int timeoutMs = 10000) const;
    void Key(const std::string& keys) const;  // xdotool key names, e.g. "alt+Return"
    void Hold(const std::string& key, int ms) const;
    void Resize(int width, int height) const;

    // The dump written so far (the game flushes it after every line in a window).
    std::vector<nlohmann::json> Dump() const;
    // Waits until the last dump line is in `state` (or any state, with `any`).
    bool WaitForState(int state, int timeoutMs = 60000, bool any = false) const;
    // Waits for the end of the run: its exit status, or -1 when it is still
    // running after the timeout (and then killed when `killAfter`).
    int Wait(int timeoutMs = 30000, bool killAfter = true);
    // Sends the running game a signal.
    void Signal(int signal) const;
    // Gives the window the focus again.
    void Focus() const;
    std::string Stderr() const;
    const std::string& DumpPath() const { return dumpPath_; }

  private:
    XSession& session_;
    std::string dumpPath_;
    std::string errPath_;
    std::string window_;
    pid_t pid_ = -1;
};

// Sleeps this many milliseconds.
void Pause(int ms);
