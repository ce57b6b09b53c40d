#include "x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "run_trishot.h"

namespace {

bool Installed(const char* tool) {
    const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Sends SIGTERM, polls for about 2 s (100 times 20 ms), then sends SIGKILL and blocks until the
// child is reaped. The pid is taken by reference and ends as -1, so a second call does nothing.
void Stop(pid_t& pid) {
    // kill() with 0 or -1 addresses a whole group of processes, so an unset pid must not get past
    // here.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        Pause(20);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

}  // namespace

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The window manager goes first, while the server it is connected to still runs.
XSession::~XSession() {
    Stop(wm_);
    Stop(xvfb_);
}

// On failure `why` holds the reason. A server already forked by then stays in xvfb_, and the
// destructor stops it.
bool XSession::Start(int width, int height, const std::string& workDir, std::string& why) {
    if (!Installed("Xvfb") || !Installed("xdotool")) {
        why = "Xvfb or xdotool is not installed";
        return false;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        why = "no pipe";
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string log = workDir + "/xvfb.log";
    xvfb_ = ::fork();
    if (xvfb_ == 0) {
        ::close(fds[0]);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // pipe() sets no close-on-exec flag, so the write end survives the exec and Xvfb can be
        // told its number.
        const std::string fd = std::to_string(fds[1]);
        // -displayfd: Xvfb takes a free display and names it once it accepts connections.
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                 "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent's write end is closed by now, so a server that dies early ends the read instead
    // of blocking it, and number stays empty. An answer of "99" and a newline gives display ":99".
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    ::close(fds[0]);
    if (number.empty()) {
        why = "Xvfb gave no display: " + ReadFile(log);
        return false;
    }
    display_ = ":" + number;
    for (int i = 0; i < 100 && Run("xdotool getdisplaygeometry 2>/dev/null").empty(); ++i) {
        Pause(50);
    }
    // Asked once more with stderr left open, so that xdotool's own complaint reaches the test
    // output.
    if (Run("xdotool getdisplaygeometry").empty()) {
        why = "display " + display_ + " does not answer";
        return false;
    }
    // Without openbox the session still starts, just with no window manager. Start also goes on
    // when the readiness loop below runs out of its 400 tries.
    if (Installed("openbox")) {
        wm_ = ::fork();
        if (wm_ == 0) {
            ::setenv("DISPLAY", display_.c_str(), 1);
            const int out =
                ::open((workDir + "/wm.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::execlp("openbox", "openbox", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Ready once it has managed the windows already there, which it marks
        // by naming them (none) in the client list. Claiming the selection
        // comes earlier: a window mapped between the two was never mapped, and
        // SDL waited for it for ever.
        for (int i = 0; i < 400; ++i) {
            if (Run("xprop -root _NET_CLIENT_LIST 2>/dev/null").find("window id") !=
                std::string::npos)
                break;
            Pause(25);
        }
    }
    return true;
}

// The DISPLAY prefix covers only the first command of a pipeline or list, so later ones must not
// need it. The exit status is dropped: callers judge by the standard output, which is empty when
// the command failed silently.
std::string XSession::Run(const std::string& command) const {
    const std::string full = "DISPLAY=" + display_ + " " + command;
    std::string output;
    FILE* pipe = ::popen(full.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    ::pclose(pipe);
    return output;
}

// Reads the root window, so pixel positions are screen positions, not window ones. The picture
// stays empty when the display cannot be opened or gives no image.
Picture XSession::GrabScreen() const {
    Picture picture;
    ::Display* x = XOpenDisplay(display_.c_str());
    if (x == nullptr) return picture;
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes;
    XGetWindowAttributes(x, root, &attributes);
    XImage* image =
        XGetImage(x, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image != nullptr) {
        picture.width = attributes.width;
        picture.height = attributes.height;
        picture.pixels.resize(static_cast<std::size_t>(picture.width * picture.height));
        for (int y = 0; y < picture.height; ++y) {
            for (int x0 = 0; x0 < picture.width; ++x0) {
                const unsigned long p = XGetPixel(image, x0, y);
                // The shifts fit the usual masks of a 24-bit screen, the depth Start asks for:
                // pixel 0x123456 gives r 0x12, g 0x34, b 0x56.
                picture.pixels[static_cast<std::size_t>(y * picture.width + x0)] =
                    Rgb{static_cast<std::uint8_t>((p & image->red_mask) >> 16),
                        static_cast<std::uint8_t>((p & image->green_mask) >> 8),
                        static_cast<std::uint8_t>(p & image->blue_mask)};
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return picture;
}

WindowGame::WindowGame(XSession& session, const std::vector<std::string>& args,
                       const std::string& workDir, const std::string& configHome,
                       const std::string& binary, const std::vector<std::string>& env)
    : session_(session), dumpPath_(workDir + "/dump.json"), errPath_(workDir + "/stderr.txt") {
    const std::string runtime = workDir + "/runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setenv("DISPLAY", session.Display().c_str(), 1);
        // Exactly as a player would start it, with folders of its own: a game
        // being played meanwhile holds the real single-instance lock.
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("SDL_AUDIODRIVER");
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        // Window mode's system libraries leak blocks in sanitizer builds; the
        // game's own code is leak-checked by the headless runs.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options =
            std::string(asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") +
            "detect_leaks=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        const int err = ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, 2);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        for (const std::string& setting : env) ::putenv(::strdup(setting.c_str()));
        std::vector<std::string> all = {binary.empty() ? TrishotBinary() : binary, "--dump",
                                        dumpPath_};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

WindowGame::~WindowGame() {
    Stop(pid_);
}

// Makes up to 1200 tries with 50 ms between them, so a minute or more. True means the window is
// visible and has taken the focus, so keys sent next reach it.
bool WindowGame::WaitForWindow() {
    for (int i = 0; i < 1200; ++i) {
        // A game that ended during start-up ends the wait at once. It is reaped here and its
        // status dropped, so a later Wait returns -1.
        if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::string found = session_.Run(
            "xdotool search --onlyvisible --classname trishot 2>/dev/null | head -n 1");
        while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
        // The id had its newline stripped because it goes into the middle of shell commands. "ok"
        // is printed only if the focus call succeeded; otherwise the next round searches afresh,
        // and timeout keeps --sync from blocking for ever.
        if (!found.empty() && session_.Run("timeout 5 xdotool windowfocus --sync " + found +
                                           " 2>/dev/null && echo ok")
                                      .find("ok") != std::string::npos) {
            window_ = found;
            // Without a window manager the pointer's window may take the keys as well.
            session_.Run("xdotool mousemove --window " + window_ + " 10 10 2>/dev/null");
            return true;
        }
        Pause(50);
    }
    return false;
}

WindowGeometry WindowGame::Geometry() const {
    // xwininfo gives the position on the screen even when a window manager has
    // put the window inside a frame of its own.
    WindowGeometry g;
    std::stringstream in(session_.Run("xwininfo -id " + window_ + " 2>/dev/null"));
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = line.substr(0, colon);
        const int value = std::atoi(line.c_str() + colon + 1);
        if (name.find("Absolute upper-left X") != std::string::npos) g.x = value;
        if (name.find("Absolute upper-left Y") != std::string::npos) g.y = value;
        // The match is case-sensitive, so the "Border width" line of xwininfo does not overwrite
        // this value.
        if (name.find("Width") != std::string::npos) g.width = value;
        if (name.find("Height") != std::string::npos) g.height = value;
    }
    return g;
}

// timeoutMs counts only the pauses; the xwininfo calls come on top. With 200 there are four looks,
// with 0 none and the result is false.
bool WindowGame::WaitForSize(int width, int height, int timeoutMs) const {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        const WindowGeometry g = Geometry();
        if (g.width == width && g.height == height) return true;
        Pause(50);
    }
    return false;
}

// No window is named, so the keys go to whichever window has the focus.
void WindowGame::Key(const std::string& keys) const {
    session_.Run("xdotool key --clearmodifiers " + keys);
}

// The key stays down slightly longer than ms, by the time it takes to start the second xdotool.
void WindowGame::Hold(const std::string& key, int ms) const {
    session_.Run("xdotool keydown " + key);
    Pause(ms);
    session_.Run("xdotool keyup " + key);
}

// Only asks for the size; WaitForSize tells when the window has it.
void WindowGame::Resize(int width, int height) const {
    session_.Run("xdotool windowsize " + window_ + " " + std::to_string(width) + " " +
                 std::to_string(height));
}

// Reads the whole file again on each call, and gives an empty list while there is no file yet.
std::vector<nlohmann::json> WindowGame::Dump() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dumpPath_);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.back() != '}') break;  // a line still being written
        // With exceptions off, a malformed line becomes a discarded value instead of throwing.
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return lines;
}

// Looks only at the newest line, so a state that comes and goes between two looks is missed. With
// `any`, the first complete line is enough and `state` is ignored.
bool WindowGame::WaitForState(int state, int timeoutMs, bool any) const {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        const auto lines = Dump();
        if (!lines.empty() && (any || lines.back()["state"] == state)) return true;
        Pause(50);
    }
    return false;
}

void WindowGame::Focus() const {
    session_.Run("timeout 5 xdotool windowfocus --sync " + window_ + " 2>/dev/null");
}

// Returns the exit status, or 128 plus the signal as a shell does (SIGSEGV, 11, gives 139). It is
// -1 when the time ran out or the game was reaped before, and stays -1 when killAfter then stops
// it.
int WindowGame::Wait(int timeoutMs, bool killAfter) {
    for (int waited = 0; pid_ > 0 && waited < timeoutMs; waited += 20) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        Pause(20);
    }
    if (killAfter) Stop(pid_);
    return -1;
}

void WindowGame::Signal(int signal) const {
    if (pid_ > 0) ::kill(pid_, signal);
}

std::string WindowGame::Stderr() const {
    return ReadFile(errPath_);
}
