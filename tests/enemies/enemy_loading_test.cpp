// What the enemy loaders put into each image set array, the place of the
// half-mode rewrite among the loads, and the failure of every file.
#include <functional>
#include <string>
#include <vector>

#include "enemies/first_boss.h"
#include "enemies/last_boss.h"
#include "enemies/second_boss.h"
#include "enemies/zako_army.h"
#include "enemy_test_support.h"

namespace {

// Loads the bosses in order and the zako army last; the expected call sequence of the half-mode
// test is built on that order.
struct LoadedEnemies {
    FirstBoss first;
    SecondBoss second;
    LastBoss last;
    ZakoArmy zako;

    void Load() {
        first.Load();
        second.Load();
        last.Load();
        zako.Load();
    }
};

// What the kit recorded for one image handle. Handles are only numbers, so comparing file and
// region shows whether the right piece of the right picture was cut out.
struct Picture {
    std::string path;
    int x, y, w, h;
    // Gives the vectors of pictures their comparison, so a whole image set is checked in one step.
    bool operator==(const Picture&) const = default;
};

// Lets GoogleTest print the file and region of each picture when two lists differ.
void PrintTo(const Picture& p, std::ostream* os) {
    *os << p.path << " (" << p.x << ", " << p.y << ", " << p.w << ", " << p.h << ")";
}

// One 32-pixel tile from the top row of a strip, counted from 0: cell 3 is the region (96, 0, 32,
// 32).
Picture Cell(const char* path, int cell) {
    return {path, 32 * cell, 0, 32, 32};
}

// One image set array and what it must hold. An empty picture list still expects one set, just
// without handles.
struct ArrayCase {
    const char* name;
    // The captureless lambdas in the table convert to this pointer. They spell out the reference
    // return type because a lambda would otherwise return a copy of the array.
    const ImageSetArray& (*pick)(const LoadedEnemies&);
    std::vector<Picture> pictures;  // set 0, in order
    std::uint32_t period;
};

TEST_F(EnemyTest, LoadersFillEveryImageSetArray) {
    LoadedEnemies e;
    e.Load();
    const char* boss1 = "media\\ボス１.png";
    const char* teki = "media\\teki01.bmp";
    const char* zako01 = "media\\zako01.bmp";
    const char* boss2 = "media\\ボス２.png";
    const char* rasubosu = "media\\rasubosu.png";
    const char* army1 = "media\\ザコ軍団１.png";
    const char* boss3 = "media\\ラスボス３.png";
    const char* bullet3 = "media\\ラスボス弾.png";
    const char* army2 = "media\\ザコ軍団２.png";
    const char* moves = "media\\ザコ軍団動き.png";
    // The order and the repeats inside a list count: the second and last bosses' bullets hold the
    // same region three times, while the first boss's bullet has three different tiles.
    const ArrayCase cases[] = {
        {"first boss",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.first.bossImages; },
         {{boss1, 0, 0, 128, 128}},
         1},
        {"first bullet",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.first.bulletImages; },
         {{teki, 32, 96, 32, 32}, {teki, 64, 96, 32, 32}, {teki, 96, 96, 32, 32}},
         8},
        {"first extra 0",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.first.extraImages[0]; },
         {{teki, 0, 96, 32, 32}},
         1},
        {"first extra 1",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.first.extraImages[1]; },
         {Cell(zako01, 0), Cell(zako01, 1)},
         6},
        {"first extra 2",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.first.extraImages[2]; },
         {Cell(zako01, 2), Cell(zako01, 3)},
         6},
        {"first extra 3",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.first.extraImages[3]; },
         {Cell(zako01, 4), Cell(zako01, 5)},
         6},
        {"first extra 4",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.first.extraImages[4]; },
         {Cell(zako01, 6), Cell(zako01, 7)},
         6},
        {"second boss",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.second.bossImages; },
         {{boss2, 0, 0, 128, 128}},
         1},
        {"second bullet",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.second.bulletImages; },
         {{rasubosu, 0, 0, 32, 32}, {rasubosu, 0, 0, 32, 32}, {rasubosu, 0, 0, 32, 32}},
         8},
        {"second extra 0",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.second.extraImages[0]; },
         {},
         1},
        {"second extra 1",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.second.extraImages[1]; },
         {Cell(army1, 0)},
         6},
        {"second extra 2",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.second.extraImages[2]; },
         {Cell(army1, 1)},
         6},
        {"second extra 3",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.second.extraImages[3]; },
         {},
         1},
        {"last boss",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.last.bossImages; },
         {{boss3, 0, 0, 500, 480}},
         1},
        {"last bullet",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.last.bulletImages; },
         {{bullet3, 0, 0, 64, 64}, {bullet3, 0, 0, 64, 64}, {bullet3, 0, 0, 64, 64}},
         8},
        {"last extra 0",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.last.extraImages[0]; },
         {},
         1},
        {"last extra 1",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.last.extraImages[1]; },
         {Cell(army2, 0)},
         6},
        {"last extra 2",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.last.extraImages[2]; },
         {Cell(army2, 1)},
         6},
        {"last extra 3",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.last.extraImages[3]; },
         {Cell(army2, 2)},
         6},
        {"last extra 4",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.last.extraImages[4]; },
         {},
         1},
        {"zako leader",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.zako.leaderImages; },
         {{zako01, 32, 0, 32, 32}},
         1},
        {"zako 0",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.zako.zakoImages[0]; },
         {},
         1},
        {"zako 1",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.zako.zakoImages[1]; },
         {Cell(moves, 0), Cell(moves, 1)},
         6},
        {"zako 2",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.zako.zakoImages[2]; },
         {Cell(moves, 2), Cell(moves, 3)},
         6},
        {"zako 3",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.zako.zakoImages[3]; },
         {Cell(moves, 4), Cell(moves, 5)},
         6},
        {"zako 4",
         [](const LoadedEnemies& l) -> const ImageSetArray& { return l.zako.zakoImages[4]; },
         {},
         1},
    };
    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageSetArray& images = c.pick(e);
        // Guards sets[0] below, and also holds for the arrays without pictures. A failure here
        // leaves the whole test, so later cases are not reached.
        ASSERT_EQ(images.sets.size(), 1u);
        std::vector<Picture> got;
        for (int handle : images.sets[0].handles) {
            // at() throws for a handle the kit never gave out, which fails the test instead of
            // comparing an empty record.
            const RecordingKit::Image& image = kit.images.at(handle);
            got.push_back({image.path, image.x, image.y, image.w, image.h});
        }
        EXPECT_EQ(got, c.pictures);
        EXPECT_EQ(images.sets[0].period, c.period);
    }
}

// The load calls and the debug print, in the order they were made.
std::vector<std::string> LoadOrder(const RecordingKit& kit) {
    // Keeps just three kinds of call from the kit's log, so that other recorded calls cannot
    // disturb the comparison. Names alone are kept, not paths; the failure test below covers which
    // file comes at which place.
    std::vector<std::string> order;
    for (const std::string& call : kit.log) {
        if (call == "LoadImageFile" || call == "LoadImageStrip" || call == "PrintDebugText") {
            order.push_back(call);
        }
    }
    return order;
}

TEST_F(EnemyTest, HalfModeIsAnnouncedBetweenABossesFilesAndItsStrip) {
    const std::vector<std::string> file = {"LoadImageFile"};
    // The same expectation is built for both speeds; half mode adds one print per boss and changes
    // nothing else in the sequence.
    for (float speed : {kSixtyHz, kFastDisplay}) {
        SCOPED_TRACE(speed);
        SetSpeeds(speed);
        // Both records are emptied so that the second pass sees only its own calls and prints.
        kit.ClearRecords();
        kit.debugText.clear();
        // New objects for each speed, since Load rewrites the movement tables in half mode and the
        // second pass must start from untouched ones.
        LoadedEnemies e;
        e.Load();
        // The sequence for one boss: two single files, the print if half mode is on, then the
        // strip.
        std::vector<std::string> boss = {"LoadImageFile", "LoadImageFile"};
        // Exact float comparison is fine here, as speed is a copy of one of the two constants.
        if (speed == kFastDisplay) boss.push_back("PrintDebugText");
        boss.push_back("LoadImageStrip");
        std::vector<std::string> want;
        // Three bosses and then the army, which loads one file and one strip and prints nothing: 3
        // × 3 + 2 = 11 calls at 60 Hz and 3 × 4 + 2 = 14 in half mode.
        for (int i = 0; i < 3; ++i) want.insert(want.end(), boss.begin(), boss.end());
        want.insert(want.end(), {"LoadImageFile", "LoadImageStrip"});
        EXPECT_EQ(LoadOrder(kit), want);
        // Three prints or an empty list; comparing the full list also catches any other debug
        // text.
        const std::vector<std::string> prints(speed == kFastDisplay ? 3 : 0, "HarfMode");
        EXPECT_EQ(kit.debugText, prints);
    }
}

// A file made to fail, the loader that needs it and how far that loader gets.
struct FailureCase {
    const char* path;
    std::function<void()> load;
    int loadsTried;  // file and strip loads up to and including the failing one
};

TEST_F(EnemyTest, EveryLoaderThrowsMinusTwoAtTheFirstFailingFile) {
    // These four objects serve all cases, so a loader is called again on an object whose previous
    // Load was cut short by an exception.
    FirstBoss first;
    SecondBoss second;
    LastBoss last;
    ZakoArmy zako;
    const std::function<void()> loadFirst = [&] { first.Load(); };
    const std::function<void()> loadSecond = [&] { second.Load(); };
    const std::function<void()> loadLast = [&] { last.Load(); };
    const std::function<void()> loadZako = [&] { zako.Load(); };
    // zako01.bmp stands here twice because two loaders use it: it is the first boss's third load
    // and the army's first.
    const FailureCase cases[] = {
        {"media\\ボス１.png", loadFirst, 1},      {"media\\teki01.bmp", loadFirst, 2},
        {"media\\zako01.bmp", loadFirst, 3},      {"media\\ボス２.png", loadSecond, 1},
        {"media\\rasubosu.png", loadSecond, 2},   {"media\\ザコ軍団１.png", loadSecond, 3},
        {"media\\ラスボス３.png", loadLast, 1},   {"media\\ラスボス弾.png", loadLast, 2},
        {"media\\ザコ軍団２.png", loadLast, 3},   {"media\\zako01.bmp", loadZako, 1},
        {"media\\ザコ軍団動き.png", loadZako, 2},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.path);
        // Resets the call counts, so loadsTried is measured for this case alone.
        kit.ClearRecords();
        // Assignment replaces the path of the previous case; otherwise a loader could stop at an
        // earlier file than the one under test.
        kit.failingPaths = {c.path};
        // 0 stands for no exception, so a loader that returns normally fails the check for -2.
        // Only int is caught; another exception type would escape and fail the test.
        int thrown = 0;
        try {
            c.load();
        } catch (int code) {
            thrown = code;
        }
        EXPECT_EQ(thrown, -2);
        // The failing call is counted as well. For teki01.bmp the boss picture loads and the
        // second call fails, giving 2; a higher count would mean that loading went on after the
        // failure.
        EXPECT_EQ(kit.Calls("LoadImageFile") + kit.Calls("LoadImageStrip"), c.loadsTried);
    }
}

}  // namespace
