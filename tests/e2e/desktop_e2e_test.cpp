// The game in a real window on desktops of several sizes (Xvfb, a window
// manager, xdotool): scaling, fullscreen, pause, rebound keys and settings
// that last, checked on screenshots of the whole screen and on the dump.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

#include "run_trishot.h"
#include "screenshot.h"
#include "x_session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTitleState = 1;
constexpr int kPrologueState = 7;

// The title as the headless game draws it: the picture every window shows.
const Picture& HeadlessTitle() {
    static Picture title = [] {
        const std::string dir = MakeTempDir("desktop-title");
        const RunResult run =
            RunTrishot({"--headless", "--frames", "61", "--screenshot", "60:" + dir + "/t.png"});
        EXPECT_EQ(run.status, 0) << run.err;
        Picture picture = LoadPicture(dir + "/t.png");
        EXPECT_EQ(picture.width, 640) << "no headless title to compare with: " << run.err;
        return picture;
    }();
    return title;
}

int Difference(const Rgb& a, const Rgb& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// How many pixels of the screen's rectangle at (x, y) of size w x h differ by
// more than `tolerance` from the headless title scaled to that size (nearest).
int PixelsOffTitle(const Picture& screen, int x, int y, int w, int h, int tolerance) {
    const Picture& title = HeadlessTitle();
    int off = 0;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const Rgb want = title.At(i * title.width / w, j * title.height / h);
            off += Difference(screen.At(x + i, y + j), want) > tolerance;
        }
    }
    return off;
}

// Pixels of the rectangle that are not black.
int LitPixels(const Picture& screen, int x, int y, int w, int h) {
    int lit = 0;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            const Rgb p = screen.At(i, j);
            lit += (p.r | p.g | p.b) > 8;
        }
    }
    return lit;
}

// Reads the screen until `good` holds for it (a loaded machine may take a
// while to draw the next frame at a new size), at most ten seconds; the last
// picture read either way.
template <typename Check>
Picture ScreenOnce(const XSession& session, Check good) {
    Picture screen;
    for (int waited = 0; waited < 10000; waited += 250) {
        screen = session.GrabScreen();
        if (screen.width > 0 && good(screen)) break;
        Pause(250);
    }
    return screen;
}

// One Xvfb screen shared by the tests of a size; each test has its own
// folder, settings folder included.
class Desktop : public ::testing::Test {
  protected:
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;

    static void SetUpTestSuite() {
        HeadlessTitle();
        session_ = std::make_unique<XSession>();
        const std::string dir = MakeTempDir("desktop-x");
        if (!session_->Start(kWidth, kHeight, dir, why_)) session_.reset();
    }
    static void TearDownTestSuite() { session_.reset(); }

    void SetUp() override {
        if (!session_) GTEST_SKIP() << "no working X display on this machine: " << why_;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work_ = MakeTempDir(std::string("desktop-") + info->name());
        config_ = work_ + "/config";
        fs::create_directories(config_ + "/trishot");
    }

    std::string SettingsPath() const { return config_ + "/trishot/settings.ini"; }

    std::unique_ptr<WindowGame> Launch(const std::vector<std::string>& args, int run = 0) {
        const std::string dir = work_ + "/run" + std::to_string(run);
        fs::create_directories(dir);
        auto game = std::make_unique<WindowGame>(*session_, args, dir, config_);
        EXPECT_TRUE(game->WaitForWindow()) << game->Stderr();
        return game;
    }

    void RequireWindowManager() {
        if (!session_->HasWindowManager())
            GTEST_SKIP() << "desktop fullscreen needs a window manager (openbox)";
    }

    // Escape ends the run normally, once the game runs (a key pressed and
    // released between two frames is not seen, as in any game that polls).
    void Quit(WindowGame& game) {
        EXPECT_TRUE(game.WaitForState(kTitleState, 60000, true)) << game.Stderr();
        // The window manager may still be handing the focus over after a mode
        // change: focus the window and press again while the game runs.
        int status = -1;
        for (int attempt = 0; attempt < 3 && status < 0; ++attempt) {
            game.Focus();
            game.Hold("Escape", 250);
            status = game.Wait(10000, attempt == 2);
        }
        EXPECT_EQ(status, 0) << game.Stderr();
    }

    static std::unique_ptr<XSession> session_;
    static std::string why_;
    std::string work_;
    std::string config_;
};

std::unique_ptr<XSession> Desktop::session_;
std::string Desktop::why_;

TEST_F(Desktop, F11CoversTheScreenWithTheTitleAt2xAndAltEnterBringsTheWindowBack) {
    RequireWindowManager();
    auto game = Launch({});
    ASSERT_TRUE(game->WaitForState(kTitleState)) << game->Stderr();
    const WindowGeometry windowed = game->Geometry();
    EXPECT_EQ(windowed.width, 640);
    EXPECT_EQ(windowed.height, 480);

    game->Key("F11");
    ASSERT_TRUE(game->WaitForSize(kWidth, kHeight)) << game->Stderr();
    const Picture screen = ScreenOnce(*session_, [](const Picture& p) {
        return PixelsOffTitle(p, 320, 60, 1280, 960, 0) == 0 && LitPixels(p, 0, 0, 320, 60) == 0;
    });
    ASSERT_EQ(screen.width, kWidth);
    // 2x (1280x960) in the middle, black bars of 320 and 60 pixels around it.
    EXPECT_EQ(PixelsOffTitle(screen, 320, 60, 1280, 960, 0), 0);
    EXPECT_EQ(LitPixels(screen, 0, 0, 320, kHeight), 0);
    EXPECT_EQ(LitPixels(screen, 1600, 0, 320, kHeight), 0);
    EXPECT_EQ(LitPixels(screen, 320, 0, 1280, 60), 0);
    EXPECT_EQ(LitPixels(screen, 320, 1020, 1280, 60), 0);

    game->Key("alt+Return");
    EXPECT_TRUE(game->WaitForSize(640, 480)) << game->Stderr();
    Quit(*game);
    // Toggled there and back: the file remembers a window.
    EXPECT_NE(ReadFile(SettingsPath()).find("fullscreen = false"), std::string::npos);
}

TEST_F(Desktop, FullscreenChosenByAToggleIsThereAfterARestart) {
    RequireWindowManager();
    {
        auto game = Launch({});
        ASSERT_TRUE(game->WaitForState(kTitleState)) << game->Stderr();
        game->Key("F11");
        ASSERT_TRUE(game->WaitForSize(kWidth, kHeight));
        Quit(*game);
    }
    EXPECT_NE(ReadFile(SettingsPath()).find("fullscreen = true"), std::string::npos)
        << ReadFile(SettingsPath());
    auto again = Launch({}, 1);
    EXPECT_TRUE(again->WaitForSize(kWidth, kHeight));
    // --windowed wins for one run and is not written back.
    Quit(*again);
    auto windowed = Launch({"--windowed"}, 2);
    EXPECT_TRUE(windowed->WaitForSize(640, 480));
    Quit(*windowed);
    EXPECT_NE(ReadFile(SettingsPath()).find("fullscreen = true"), std::string::npos);
}

TEST_F(Desktop, AResizedWindowShowsThePictureAt1xOrFittedCentredAndKeepsItsSize) {
    struct Case {
        const char* mode;
        // The picture's place inside the 1000x900 window: 1x, or 1.5625x.
        int x, y, w, h;
    };
    const Case cases[] = {
        {"integer", 180, 210, 640, 480},
        {"fit", 0, 75, 1000, 750},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto game = Launch({"--scale-mode", c.mode}, run++);
        ASSERT_TRUE(game->WaitForState(kTitleState)) << game->Stderr();
        game->Resize(1000, 900);
        ASSERT_TRUE(game->WaitForSize(1000, 900));
        WindowGeometry g;
        const int tolerance = std::string(c.mode) == "fit" ? 64 : 0;
        const Picture screen = ScreenOnce(*session_, [&](const Picture& p) {
            g = game->Geometry();  // the window manager may still move it
            return PixelsOffTitle(p, g.x + c.x, g.y + c.y, c.w, c.h, tolerance) < c.w * c.h / 20 &&
                   LitPixels(p, g.x, g.y, 1000, c.y) == 0;
        });
        if (std::string(c.mode) == "integer") {
            EXPECT_EQ(PixelsOffTitle(screen, g.x + c.x, g.y + c.y, c.w, c.h, 0), 0);
        } else {
            // Smoothed: nearly every pixel close to the nearest source pixel,
            // edges between sharp colours aside.
            const int off = PixelsOffTitle(screen, g.x + c.x, g.y + c.y, c.w, c.h, 64);
            EXPECT_LT(off, c.w * c.h / 20) << off;
        }
        // The bars: above and below the picture in fit, all around in integer.
        EXPECT_EQ(LitPixels(screen, g.x, g.y, 1000, c.y), 0);
        EXPECT_EQ(LitPixels(screen, g.x, g.y + c.y + c.h, 1000, 900 - c.y - c.h), 0);
        EXPECT_EQ(LitPixels(screen, g.x, g.y + c.y, c.x, c.h), 0);
        Pause(400);  // the size settles and is written
        Quit(*game);
    }
    // The last size is remembered.
    const std::string text = ReadFile(SettingsPath());
    EXPECT_NE(text.find("width = 1000"), std::string::npos) << text;
    EXPECT_NE(text.find("height = 900"), std::string::npos) << text;
    auto again = Launch({}, run);
    EXPECT_TRUE(again->WaitForSize(1000, 900));
    Quit(*again);
}

TEST_F(Desktop, ScaleTwoGivesA1280x960Window) {
    auto game = Launch({"--scale", "2"});
    EXPECT_TRUE(game->WaitForSize(1280, 960));
    Quit(*game);
    EXPECT_EQ(game->Stderr().find("--scale"), std::string::npos) << game->Stderr();
}

// The icon is set in the idle time of the start-up's flips: it is there by
// the time the title shows.
TEST_F(Desktop, TheWindowHasItsIconWhenTheTitleShows) {
    auto game = Launch({});
    ASSERT_TRUE(game->WaitForState(kTitleState)) << game->Stderr();
    const std::string icon = session_->Run("xprop -name Trishot _NET_WM_ICON | head -c 200");
    EXPECT_NE(icon.find("_NET_WM_ICON(CARDINAL) = "), std::string::npos) << icon;
    Quit(*game);
}

TEST_F(Desktop, PauseHoldsTheGameUnderADimmedFrameAndItGoesOnFromTheSameState) {
    auto game = Launch({});
    ASSERT_TRUE(game->WaitForState(kTitleState)) << game->Stderr();
    Pause(300);
    game->Key("p");
    Pause(400);
    const auto before = game->Dump();
    Pause(1500);
    const auto during = game->Dump();
    EXPECT_EQ(during.size(), before.size()) << "iterations ran while paused";

    // The frame dimmed, with the pause menu's title ("PAUSED") across its top.
    constexpr int kCaptionY = 58;
    const WindowGeometry g = game->Geometry();
    const Picture screen = ScreenOnce(*session_, [&](const Picture& p) {
        int white = 0;  // the caption's row
        for (int x = 0; x < 640; ++x) {
            const Rgb q = p.At(g.x + x, g.y + kCaptionY);
            white += q.r > 220 && q.g > 220 && q.b > 220;
        }
        return white > 10;
    });
    const Picture& title = HeadlessTitle();
    long shown = 0;
    long drawn = 0;
    int captionRow = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Rgb p = screen.At(g.x + x, g.y + y);
            const Rgb t = title.At(x, y);
            if (x < 80 || x >= 560) {  // beside the menu's panel
                shown += p.r + p.g + p.b;
                drawn += t.r + t.g + t.b;
            }
            if (y == kCaptionY) captionRow += p.r > 220 && p.g > 220 && p.b > 220;
        }
    }
    EXPECT_LT(shown, drawn / 2);
    EXPECT_GT(captionRow, 10);

    game->Key("p");
    Pause(500);
    const auto after = game->Dump();
    ASSERT_GT(after.size(), during.size());
    // Every iteration in order, none lost or repeated, the scene unchanged.
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i]["frame"], i + 1);
    EXPECT_EQ(after[during.size()]["state"], during.back()["state"]);

    // Escape still quits while paused.
    game->Key("p");
    Pause(300);
    Quit(*game);
}

TEST_F(Desktop, FireReboundToSpaceFiresWithSpaceAndNoLongerWithZ) {
    WriteFile(SettingsPath(), "# mine\n[keys]\nfire = Space\n");
    auto game = Launch({});
    ASSERT_TRUE(game->WaitForState(kTitleState)) << game->Stderr();
    game->Hold("z", 300);
    Pause(500);
    EXPECT_EQ(game->Dump().back()["state"], kTitleState);
    game->Hold("space", 300);
    EXPECT_TRUE(game->WaitForState(kPrologueState));
    Quit(*game);
    EXPECT_EQ(game->Stderr().find("settings"), std::string::npos) << game->Stderr();
    EXPECT_NE(ReadFile(SettingsPath()).find("# mine"), std::string::npos);
}

TEST_F(Desktop, ABadSettingsLineWarnsOnceAndAnUnwritableFolderWarnsAndPlays) {
    // The folder cannot be made: a file stands where it would be.
    WriteFile(work_ + "/blocker", "x");
    auto game = Launch({"--settings", work_ + "/blocker/trishot/settings.ini"});
    ASSERT_TRUE(game->WaitForState(kTitleState)) << game->Stderr();
    Quit(*game);
    const std::string err = game->Stderr();
    int lines = 0;
    std::stringstream in(err);
    for (std::string line; std::getline(in, line);)
        lines += line.find("blocker") != std::string::npos;
    EXPECT_EQ(lines, 1) << err;

    WriteFile(SettingsPath(), "[window]\nscale = 2\nscale = lots\nscale_mode = fit\n[sound]\nx\n");
    auto bad = Launch({}, 1);
    EXPECT_TRUE(bad->WaitForSize(1280, 960));  // the good scale is used
    Quit(*bad);
    const std::string badErr = bad->Stderr();
    EXPECT_NE(badErr.find("settings.ini:3:"), std::string::npos) << badErr;
    EXPECT_NE(badErr.find("settings.ini:6:"), std::string::npos) << badErr;
}

class SmallDesktop : public Desktop {
  protected:
    static void SetUpTestSuite() {
        session_ = std::make_unique<XSession>();
        const std::string dir = MakeTempDir("desktop-small-x");
        if (!session_->Start(1024, 768, dir, why_)) session_.reset();
    }
};

TEST_F(SmallDesktop, ScaleThreeOnA1024x768ScreenIsClampedTo1xWithOneLine) {
    auto game = Launch({"--scale", "3"});
    EXPECT_TRUE(game->WaitForSize(640, 480));
    Quit(*game);
    const std::string err = game->Stderr();
    EXPECT_NE(err.find("--scale 3 does not fit"), std::string::npos) << err;
}

}  // namespace
