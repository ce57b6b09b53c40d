// The pause menu in a real window under Xvfb, driven by xdotool: a volume
// written to the settings file while the menu is still open, fire bound to
// Space and shooting in stage 1, Fullscreen covering the screen, Quit ending
// normally, and the game standing still while the menu shows.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "run_trishot.h"
#include "screenshot.h"
#include "x_session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTitleState = 1;
constexpr int kPrologueState = 7;
constexpr int kStage1State = 2;

class MenuWindow : public ::testing::Test {
  protected:
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;

    static void SetUpTestSuite() {
        session_ = std::make_unique<XSession>();
        const std::string dir = MakeTempDir("menu-x");
        if (!session_->Start(kWidth, kHeight, dir, why_)) session_.reset();
    }
    static void TearDownTestSuite() { session_.reset(); }

    void SetUp() override {
        if (!session_) GTEST_SKIP() << "no working X display on this machine: " << why_;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work_ = MakeTempDir(std::string("menu-") + info->name());
        config_ = work_ + "/config";
        fs::create_directories(config_ + "/trishot");
    }

    std::string Settings() const { return ReadFile(config_ + "/trishot/settings.ini"); }

    std::unique_ptr<WindowGame> Launch(const std::vector<std::string>& args) {
        auto game = std::make_unique<WindowGame>(*session_, args, work_, config_);
        EXPECT_TRUE(game->WaitForWindow()) << game->Stderr();
        return game;
    }

    // Waits until the settings file holds `line`; false after ten seconds.
    bool WaitForSetting(const std::string& line) const {
        for (int waited = 0; waited < 10000; waited += 50) {
            if (Settings().find(line) != std::string::npos) return true;
            Pause(50);
        }
        return false;
    }

    // P opens the menu once the game runs; the dump stops growing then.
    std::size_t OpenMenu(WindowGame& game) {
        game.Key("p");
        std::size_t lines = game.Dump().size();
        for (int waited = 0; waited < 3000; waited += 250) {
            Pause(250);
            const std::size_t now = game.Dump().size();
            if (now == lines) break;
            lines = now;
        }
        return lines;
    }

    static std::unique_ptr<XSession> session_;
    static std::string why_;
    std::string work_;
    std::string config_;
};

std::unique_ptr<XSession> MenuWindow::session_;
std::string MenuWindow::why_;

TEST_F(MenuWindow, MusicVolumeIsWrittenWhileTheMenuIsOpenAndQuitEndsNormally) {
    auto game = Launch({});
    ASSERT_TRUE(game->WaitForState(kTitleState)) << game->Stderr();
    const std::size_t frames = OpenMenu(*game);
    game->Key("Down");
    for (int i = 0; i < 3; ++i) game->Key("Left");
    EXPECT_TRUE(WaitForSetting("music_volume = 70")) << Settings() << game->Stderr();
    // Still open: the game's frame count has not moved.
    Pause(1000);
    EXPECT_EQ(game->Dump().size(), frames);
    // Up twice from Music volume wraps to Quit, which asks first with No chosen.
    game->Key("Up");
    game->Key("Up");
    game->Key("Return");
    EXPECT_EQ(game->Wait(1000, false), -1) << "Quit did not ask first";
    game->Key("Left");
    game->Key("Return");
    EXPECT_EQ(game->Wait(10000), 0) << game->Stderr();
}

TEST_F(MenuWindow, FireBoundToSpaceShootsInStageOne) {
    auto game = Launch({"--dump-detail"});
    ASSERT_TRUE(game->WaitForState(kTitleState)) << game->Stderr();
    OpenMenu(*game);
    // Controls (two up from Resume), then fire (the fifth line).
    for (const char* key : {"Up", "Up", "Return", "Down", "Down", "Down", "Down", "Return"})
        game->Key(key);
    game->Key("space");
    EXPECT_TRUE(WaitForSetting("fire = Space")) << Settings() << game->Stderr();
    game->Key("BackSpace");  // back to the menu's first page
    game->Key("p");          // and back to the game
    // Space is fire now: it leaves the title as Z did.
    for (int attempt = 0; attempt < 5 && !game->WaitForState(kPrologueState, 2000); ++attempt)
        game->Hold("space", 300);
    ASSERT_TRUE(game->WaitForState(kPrologueState, 1000)) << game->Stderr();
    for (int attempt = 0; attempt < 5 && !game->WaitForState(kStage1State, 2000); ++attempt)
        game->Hold("c", 300);
    ASSERT_TRUE(game->WaitForState(kStage1State, 1000)) << game->Stderr();
    Pause(1500);  // the stage's opening, before the player may fire
    game->Hold("space", 1500);
    bool shot = false;
    for (const auto& line : game->Dump()) {
        shot = shot || (line["state"] == kStage1State && line.contains("actors") &&
                        !line["actors"]["shots"].empty());
    }
    EXPECT_TRUE(shot) << "no shot in stage 1 while Space was held";
    game->Hold("Escape", 300);
    EXPECT_EQ(game->Wait(10000), 0) << game->Stderr();
}

TEST_F(MenuWindow, FullscreenCoversTheScreen) {
    if (!session_->HasWindowManager())
        GTEST_SKIP() << "desktop fullscreen needs a window manager (openbox)";
    auto game = Launch({});
    ASSERT_TRUE(game->WaitForState(kTitleState)) << game->Stderr();
    OpenMenu(*game);
    for (const char* key : {"Down", "Down", "Down", "Return"}) game->Key(key);
    EXPECT_TRUE(game->WaitForSize(kWidth, kHeight)) << game->Stderr();
    EXPECT_TRUE(WaitForSetting("fullscreen = true")) << Settings();
    game->Focus();
    game->Hold("Escape", 300);
    EXPECT_EQ(game->Wait(10000), 0) << game->Stderr();
}

TEST_F(MenuWindow, WorksWhileAReplayIsWatched) {
    const std::string replay = work_ + "/run.tsreplay";
    const RunResult recorded = RunTrishot({"--headless", "--frames", "600", "--record", replay});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    auto game = Launch({"--replay", replay});
    ASSERT_TRUE(game->WaitForState(kTitleState, 60000, true)) << game->Stderr();
    const std::size_t frames = OpenMenu(*game);
    game->Key("Down");
    game->Key("Left");
    EXPECT_TRUE(WaitForSetting("music_volume = 90")) << Settings() << game->Stderr();
    EXPECT_EQ(game->Dump().size(), frames);
    game->Key("p");
    game->Hold("Escape", 300);
    EXPECT_EQ(game->Wait(10000), 0) << game->Stderr();
}

// White pixels in the window's top left, where the kit's notes show.
int WhiteAtTopLeft(const Picture& picture, int x0, int y0) {
    int white = 0;
    for (int y = y0; y < y0 + 40; ++y) {
        for (int x = x0; x < x0 + 320; ++x) {
            const Rgb p = picture.At(x, y);
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    }
    return white;
}

TEST_F(MenuWindow, F12SaysScreenshotSavedOverThePictureForAWhileAndNeverInIt) {
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    const fs::path folder = fs::path(data) / "trishot" / "screenshots";
    auto list = [&] {
        std::set<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) files.insert(entry.path());
        return files;
    };
    auto game = Launch({});
    ASSERT_TRUE(game->WaitForState(kTitleState)) << game->Stderr();
    const std::set<fs::path> before = list();
    game->Key("F12");
    Pause(500);
    const WindowGeometry g = game->Geometry();
    const int shown = WhiteAtTopLeft(session_->GrabScreen(), g.x, g.y);
    fs::path saved;
    for (const fs::path& file : list()) {
        if (!before.count(file)) saved = file;
    }
    ASSERT_FALSE(saved.empty()) << game->Stderr();
    const int inFile = WhiteAtTopLeft(LoadPicture(saved.string()), 0, 0);
    EXPECT_GT(shown, inFile + 100) << "no note over the picture, or the note in the file";
    Pause(2500);
    EXPECT_LT(WhiteAtTopLeft(session_->GrabScreen(), g.x, g.y), shown - 100) << "the note stayed";
    game->Hold("Escape", 300);
    EXPECT_EQ(game->Wait(10000), 0) << game->Stderr();
}

// The picture a player sees: the menu over stage 1 in a window at 2x, kept
// under the build tree (test-artefacts/menu-stage1-2x.png).
TEST_F(MenuWindow, OverStageOneAtTwiceTheSizeTheMenuIsSharpAndReadable) {
    auto game = Launch({"--scale", "2"});
    ASSERT_TRUE(game->WaitForState(kTitleState)) << game->Stderr();
    for (int attempt = 0; attempt < 5 && !game->WaitForState(kPrologueState, 2000); ++attempt)
        game->Hold("z", 300);
    for (int attempt = 0; attempt < 5 && !game->WaitForState(kStage1State, 2000); ++attempt)
        game->Hold("c", 300);
    ASSERT_TRUE(game->WaitForState(kStage1State, 1000)) << game->Stderr();
    Pause(2000);
    OpenMenu(*game);
    Pause(500);
    const WindowGeometry g = game->Geometry();
    ASSERT_EQ(g.width, 1280);
    const Picture screen = session_->GrabScreen();
    ASSERT_GE(screen.width, g.x + g.width);
    std::vector<Rgb> window;
    int gold = 0;
    for (int y = g.y; y < g.y + g.height; ++y) {
        for (int x = g.x; x < g.x + g.width; ++x) {
            const Rgb p = screen.At(x, y);
            window.push_back(p);
            gold += p.r > 200 && p.g > 140 && p.g < 240 && p.b < 110;
        }
    }
    EXPECT_GT(gold, 200) << "no highlighted line";
    const std::string dir = BuildDir() + "/test-artefacts";
    fs::create_directories(dir);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(window.data(), g.width, g.height, 24,
                                                              g.width * 3, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(IMG_SavePNG(surface, (dir + "/menu-stage1-2x.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    game->Hold("Escape", 300);
    EXPECT_EQ(game->Wait(10000), 0) << game->Stderr();
}

// The Practice page over the folder's one replay (the committed first boss
// run): the page is drawn (its picture differs from the menu's first page and
// has its highlighted line), choosing the first boss plays on live from the
// fight's first iteration, and the practice run it records plays back.
TEST_F(MenuWindow, PracticeStartsLiveAtTheFirstBossOfTheBestReplay) {
    const std::string data = work_ + "/data";
    fs::create_directories(data + "/trishot/replays");
    fs::copy_file(std::string(TRISHOT_SOURCE_DIR) + "/tests/replays/first_boss.tsreplay",
                  data + "/trishot/replays/trishot_2026-12-01_10-00-00_score-270.tsreplay");
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string before = saved != nullptr ? saved : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    auto game = Launch({});
    ::setenv("XDG_DATA_HOME", before.c_str(), 1);
    ASSERT_TRUE(game->WaitForState(kTitleState)) << game->Stderr();
    OpenMenu(*game);
    const WindowGeometry g = game->Geometry();
    auto grab = [&] {
        const Picture screen = session_->GrabScreen();
        std::vector<Rgb> window;
        for (int y = g.y; y < g.y + g.height; ++y)
            for (int x = g.x; x < g.x + g.width; ++x) window.push_back(screen.At(x, y));
        return window;
    };
    const std::vector<Rgb> firstPage = grab();
    // Practice is third from the end (before Controls and Quit).
    for (int i = 0; i < 3; ++i) game->Key("Up");
    game->Key("Return");
    Pause(500);
    const std::vector<Rgb> practicePage = grab();
    std::size_t differing = 0, gold = 0;
    for (std::size_t i = 0; i < practicePage.size(); ++i) {
        const Rgb a = firstPage[i], b = practicePage[i];
        differing += a.r != b.r || a.g != b.g || a.b != b.b;
        gold += b.r > 200 && b.g > 140 && b.g < 240 && b.b < 110;
    }
    EXPECT_GT(differing, 500u) << "the Practice page looks like the first page";
    EXPECT_GT(gold, 200u) << "no highlighted line";
    game->Key("Down");  // stage 1, then the first boss
    game->Key("Return");
    for (int waited = 0; waited < 10000; waited += 100) {
        const auto dump = game->Dump();
        if (!dump.empty() && dump.back()["frame"].get<int>() > 2800) break;
        Pause(100);
    }
    game->Hold("Escape", 300);
    ASSERT_EQ(game->Wait(10000), 0) << game->Stderr();

    // The fight's first iteration: the one in which the boss first moved.
    const std::string dir = work_;
    RunResult source =
        RunTrishot({"--headless", "--replay",
                    std::string(TRISHOT_SOURCE_DIR) + "/tests/replays/first_boss.tsreplay",
                    "--dump", dir + "/source.json"});
    ASSERT_EQ(source.status, 0) << source.err;
    std::uint64_t fight = 0;
    for (const auto& line : ReadDump(dir + "/source.json")) {
        if (line["state"] == kStage1State && line["firstBoss"]["phaseCountdown"] != 120) {
            fight = line["frame"].get<std::uint64_t>() - 1;
            break;
        }
    }
    ASSERT_GT(fight, 0u);
    std::string practice;
    for (const auto& entry : fs::directory_iterator(data + "/trishot/replays"))
        if (entry.path().string().find("_practice.tsreplay") != std::string::npos)
            practice = entry.path().string();
    ASSERT_FALSE(practice.empty()) << game->Stderr();
    RunResult again = RunTrishot({"--headless", "--replay", practice});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("taken over at iteration " + std::to_string(fight)), std::string::npos)
        << again.err;
}

}  // namespace
