// The theatre's end in a real window under Xvfb: a short replay watched to
// its last iteration stays open there, paused, the bar saying so over the
// last frame, with the keys that work above it; Escape then ends the run with
// status 0 and the dump whole. The picture is kept under the build tree
// (test-artefacts/theatre-end.png).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "run_trishot.h"
#include "screenshot.h"
#include "x_session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIterations = 240;

TEST(TheatreEnd, AWatchedReplayStaysOpenPausedOnItsLastFrameUntilEscape) {
    XSession session;
    std::string why;
    const std::string work = MakeTempDir("theatre-end");
    if (!session.Start(1024, 768, work, why)) GTEST_SKIP() << "no working X display: " << why;
    const std::string replay = work + "/run.tsreplay";
    const RunResult recorded =
        RunTrishot({"--headless", "--frames", std::to_string(kIterations), "--record", replay});
    ASSERT_EQ(recorded.status, 0) << recorded.err;

    WindowGame game(session, {"--replay", replay}, work, work + "/config");
    ASSERT_TRUE(game.WaitForWindow()) << game.Stderr();
    // The last line comes, then the run does not end by itself.
    for (int i = 0; i < 600 && (game.Dump().empty() || game.Dump().back()["frame"] != kIterations);
         ++i) {
        Pause(50);
    }
    ASSERT_FALSE(game.Dump().empty()) << game.Stderr();
    EXPECT_EQ(game.Dump().back()["frame"], kIterations);
    EXPECT_EQ(game.Wait(1500, false), -1) << "the window closed at the replay's end";

    const WindowGeometry g = game.Geometry();
    const Picture screen = session.GrabScreen();
    std::vector<Rgb> window;
    // White lettering in the bar (its bottom 34 pixels at 480) and in the hints' strip over it.
    int lettering = 0;
    int hints = 0;
    for (int y = g.y; y < g.y + g.height; ++y) {
        for (int x = g.x; x < g.x + g.width; ++x) {
            const Rgb p = screen.At(x, y);
            window.push_back(p);
            const bool white = p.r > 200 && p.g > 200 && p.b > 200;
            const int fromBottom = g.y + g.height - y;
            lettering += white && fromBottom <= 34;
            hints += white && fromBottom > 36 && fromBottom < 70;
        }
    }
    EXPECT_GT(lettering, 300) << "no bar over the last frame";
    EXPECT_GT(hints, 300) << "no hints over the bar";
    const std::string dir = BuildDir() + "/test-artefacts";
    fs::create_directories(dir);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(window.data(), g.width, g.height, 24,
                                                              g.width * 3, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(IMG_SavePNG(surface, (dir + "/theatre-end.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);

    game.Focus();
    game.Hold("Escape", 300);
    EXPECT_EQ(game.Wait(10000), 0) << game.Stderr();
    EXPECT_EQ(game.Dump().back()["frame"], kIterations);
    EXPECT_EQ(game.Stderr().find("diverge"), std::string::npos) << game.Stderr();
}

}  // namespace
