// Headless draws only the frames a screenshot needs: the pictures it saves are
// those of a run that draws every frame, on every scene; the dumps are what
// they were before drawing was skipped; and --dump-detail's positions are where
// the screenshot shows the actors.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

#include "run_trishot.h"
#include "screenshot.h"

namespace {

std::string PlayThroughScript() {
    return std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/play_through_seed1.txt";
}

// The play-through's scenes (see play_through_e2e_test.cpp); iteration 2900 is
// the first boss's fight.
const std::vector<int> kPlayThroughShots = {5,    20,   600,  2481, 2900, 3150,
                                            4181, 6281, 6564, 7064, 7600};
constexpr int kPlayThroughIterations = 7900;
constexpr int kBossFight = 2900;

// The player stays in the first boss's firing line until the game is over; the
// game-over scene lasts 301 iterations, so a shot every 250 catches it.
constexpr const char* kGameOverScript = "10 z\n11 -\n30 c\n31 down\n39 -\n";
constexpr int kGameOverIterations = 5000;
constexpr int kGameOverShotEvery = 250;

// FNV-1a, 64 bits: enough to tell one dump file from another.
std::uint64_t Digest(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3u;
    }
    return hash;
}

// The play-through's dump (--headless --seed 1, every iteration), as it was
// written before drawing was skipped and the dump was written without a tree:
// 6,850,546 bytes. A change to the game's rules changes it; a change to how
// it runs must not.
constexpr std::uint64_t kPlayThroughDumpDigest = 0x6c7dc2ad90b5c4d3u;

struct Runs {
    std::string dir;
    RunResult skipped, drawn;
};

// The same run twice: drawing only what the screenshots need (and a plain
// dump), then drawing every frame (and a detailed dump).
Runs RunTwice(const std::string& name, const std::string& script, int iterations,
              const std::vector<int>& shots) {
    Runs runs;
    runs.dir = MakeTempDir(name);
    for (const char* kind : {"skipped", "drawn"}) {
        const bool drawAll = std::string(kind) == "drawn";
        std::vector<std::string> args = {"--headless",
                                         "--seed",
                                         "1",
                                         "--frames",
                                         std::to_string(iterations),
                                         "--input",
                                         script,
                                         "--dump",
                                         runs.dir + "/" + kind + ".json"};
        if (drawAll) args.insert(args.end(), {"--draw-all", "--dump-detail"});
        for (int shot : shots) {
            args.push_back("--screenshot");
            args.push_back(std::to_string(shot) + ":" + runs.dir + "/" + kind + "-" +
                           std::to_string(shot) + ".png");
        }
        (drawAll ? runs.drawn : runs.skipped) = RunTrishot(args);
    }
    return runs;
}

void ExpectSamePictures(const Runs& runs, const std::vector<int>& shots) {
    for (int shot : shots) {
        SCOPED_TRACE("iteration " + std::to_string(shot));
        const Picture skipped = LoadPicture(runs.dir + "/skipped-" + std::to_string(shot) + ".png");
        const Picture drawn = LoadPicture(runs.dir + "/drawn-" + std::to_string(shot) + ".png");
        ASSERT_EQ(skipped.width, 640);
        ASSERT_EQ(drawn.width, 640);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < drawn.pixels.size(); ++i) {
            const Rgb a = skipped.pixels[i], b = drawn.pixels[i];
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
        EXPECT_EQ(differing, 0u);
    }
}

TEST(DrawSkipping, TheGameOverScreenshotsAreThoseOfARunDrawingEveryFrame) {
    // The one scene the play-through never shows.
    const std::string dir = MakeTempDir("draw-skipping-game-over-script");
    WriteFile(dir + "/script.txt", kGameOverScript);
    std::vector<int> shots;
    for (int i = kGameOverShotEvery; i < kGameOverIterations; i += kGameOverShotEvery) {
        shots.push_back(i);
    }
    const Runs over =
        RunTwice("draw-skipping-game-over", dir + "/script.txt", kGameOverIterations, shots);
    ASSERT_EQ(over.skipped.status, 0) << over.skipped.err;
    ASSERT_EQ(over.drawn.status, 0) << over.drawn.err;
    const std::vector<nlohmann::json> dump = ReadDump(over.dir + "/skipped.json");
    ASSERT_EQ(dump.size(), static_cast<std::size_t>(kGameOverIterations));
    int gameOverShots = 0;
    for (int shot : shots) gameOverShots += dump[static_cast<std::size_t>(shot)]["state"] == 3;
    EXPECT_GE(gameOverShots, 1) << "no screenshot fell in the game-over scene";
    ExpectSamePictures(over, shots);
}

void ExpectTheDumpAsItWas(const Runs& playThrough) {
    const std::string dump = ReadFile(playThrough.dir + "/skipped.json");
    EXPECT_EQ(dump.size(), 6850546u);
    EXPECT_EQ(Digest(dump), kPlayThroughDumpDigest);
}

void ExpectDetailToChangeNoOtherField(const Runs& playThrough) {
    std::istringstream plain(ReadFile(playThrough.dir + "/skipped.json"));
    std::istringstream detailed(ReadFile(playThrough.dir + "/drawn.json"));
    std::size_t lines = 0;
    std::size_t actorsSeen = 0;
    for (std::string a, b; std::getline(plain, a) && std::getline(detailed, b); ++lines) {
        nlohmann::json detail = nlohmann::json::parse(b);
        ASSERT_TRUE(detail.contains("actors")) << "line " << lines + 1;
        for (const auto& [name, list] : detail["actors"].items()) actorsSeen += list.size();
        detail.erase("actors");
        ASSERT_EQ(detail.dump(), a) << "line " << lines + 1;
    }
    EXPECT_EQ(lines, static_cast<std::size_t>(kPlayThroughIterations));
    EXPECT_GT(actorsSeen, lines);
}

// How well a sprite's red channel (which the red hit tint leaves alone) matches
// the screenshot with its top-left at (x, y): the share of its lit pixels.
double Match(const Picture& shot, const Picture& sprite, int x, int y) {
    int lit = 0, same = 0;
    for (int sy = 0; sy < sprite.height; ++sy) {
        for (int sx = 0; sx < sprite.width; ++sx) {
            const Rgb s = sprite.At(sx, sy);
            if (s.r == 0 && s.g == 0 && s.b == 0) continue;  // transparent
            const int px = x + sx, py = y + sy;
            if (px < 0 || py < 0 || px >= shot.width || py >= shot.height) continue;
            ++lit;
            same += std::abs(shot.At(px, py).r - s.r) <= 2;
        }
    }
    return lit == 0 ? 0 : static_cast<double>(same) / lit;
}

Picture Cut(const Picture& picture, int w, int h) {
    Picture cut;
    cut.width = w;
    cut.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) cut.pixels.push_back(picture.At(x, y));
    }
    return cut;
}

void ExpectDetailWhereTheBossFightShowsTheActors(const Runs& playThrough) {
    const std::vector<nlohmann::json> dump = ReadDump(playThrough.dir + "/drawn.json");
    ASSERT_GT(dump.size(), static_cast<std::size_t>(kBossFight));
    const nlohmann::json& actors = dump[kBossFight]["actors"];
    const Picture shot =
        LoadPicture(playThrough.dir + "/drawn-" + std::to_string(kBossFight) + ".png");
    ASSERT_EQ(shot.width, 640);

    const std::string media = BuildDir() + "/media/";
    const struct {
        const char* list;
        Picture sprite;
    } cases[] = {
        {"firstBoss", Cut(LoadPicture(media + "ボス１.png"), 128, 128)},
        {"player", Cut(LoadPicture(media + "主人公.png"), 32, 32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        ASSERT_FALSE(actors[c.list].empty());
        const nlohmann::json& actor = actors[c.list][0];
        const int x = static_cast<int>(actor["x"].get<double>());
        const int y = static_cast<int>(actor["y"].get<double>());
        // The listed position matches best of every position nearby.
        const double there = Match(shot, c.sprite, x, y);
        EXPECT_GT(there, 0.6);
        for (int dy = -6; dy <= 6; ++dy) {
            for (int dx = -6; dx <= 6; ++dx) {
                if (dx == 0 && dy == 0) continue;
                EXPECT_LT(Match(shot, c.sprite, x + dx, y + dy), there)
                    << "shifted by " << dx << "," << dy;
            }
        }
        // The hit box lies inside the box.
        const nlohmann::json& hit = actor["hit"];
        EXPECT_LE(hit[2].get<int>() - hit[0].get<int>(), actor["width"].get<int>());
        EXPECT_LE(hit[3].get<int>() - hit[1].get<int>(), actor["height"].get<int>());
        EXPECT_GE(hit[0].get<int>(), x);
        EXPECT_GE(hit[1].get<int>(), y);
    }
    EXPECT_EQ(dump[kBossFight]["firstBoss"]["x"], actors["firstBoss"][0]["x"]);
}

// Two runs of the whole play-through (they take seconds), read in several ways.
TEST(DrawSkipping, ThePlayThroughDrawingOnlyItsScreenshotsIsThatOfOneDrawingEveryFrame) {
    const Runs playThrough = RunTwice("draw-skipping-play-through", PlayThroughScript(),
                                      kPlayThroughIterations, kPlayThroughShots);
    ASSERT_EQ(playThrough.skipped.status, 0) << playThrough.skipped.err;
    ASSERT_EQ(playThrough.drawn.status, 0) << playThrough.drawn.err;
    {
        SCOPED_TRACE("every scene's screenshot");
        ExpectSamePictures(playThrough, kPlayThroughShots);
    }
    {
        SCOPED_TRACE("the dump, byte for byte as before");
        ExpectTheDumpAsItWas(playThrough);
    }
    {
        SCOPED_TRACE("--dump-detail adds the actor lists and changes no other field");
        ExpectDetailToChangeNoOtherField(playThrough);
    }
    {
        SCOPED_TRACE("--dump-detail positions match the boss fight's screenshot");
        ExpectDetailWhereTheBossFightShowsTheActors(playThrough);
    }
}

}  // namespace
