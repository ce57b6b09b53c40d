/*
 * Checks what ShootGame loads, in which order, and what happens when a file is missing or a
 * play-through is reset. The expected order and failure codes come from the tables kImageLoadOrder
 * and kSoundLoadOrder, which are compared with what the recording kit noted. LoadTest starts from
 * a game that has loaded fully, while the LoadFailure tests build their own kit and must name the
 * failing path before they call Load or Run.
 */
#include <set>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "media_files.h"

namespace {

class LoadTest : public GameFixture {};

// The path of every whole-file image load (plain or strip), in load order.
std::vector<std::string> FileLoads(const RecordingKit& kit) {
    std::vector<std::string> paths;
    for (const auto& [handle, image] : kit.images) {
        // Cuts have a parent and are left out. A strip leaves one entry per cell, so only cell 0
        // is taken and each strip counts once; plain images have cell -1.
        if (image.parent == -1 && image.cell <= 0) paths.push_back(image.path);
    }
    return paths;
}

TEST_F(LoadTest, LoadsMembersThenImagesThenSoundsInOrder) {
    std::vector<std::string> expected;
    for (const MediaFile& f : kImageLoadOrder) expected.push_back(f.path);
    EXPECT_EQ(FileLoads(kit()), expected);

    ASSERT_EQ(SoundTable.size(), kSoundLoadOrder.size());
    for (std::size_t i = 0; i < SoundTable.size(); ++i) {
        EXPECT_EQ(kit().soundPaths.at(SoundTable[i]), kSoundLoadOrder[i].path) << "index " << i;
        EXPECT_EQ(kit().soundCopies.at(SoundTable[i]), 3) << "index " << i;
    }
    // Every image is loaded before the first sound.
    const auto& log = kit().log;
    // The search runs backwards, and base() of its result points one past the last image call. If
    // that call is at index 9, base() gives 10, and the first sound may be at 10 at the earliest,
    // hence the less-or-equal below.
    auto lastImage = std::find_if(log.rbegin(), log.rend(), [](const std::string& s) {
        return s == "LoadImageFile" || s == "LoadImageStrip" || s == "CutImage";
    });
    auto firstSound = std::find(log.begin(), log.end(), "LoadSoundFile");
    EXPECT_LE(std::distance(log.begin(), lastImage.base()), std::distance(log.begin(), firstSound));
}

TEST_F(LoadTest, EachImageMemberHoldsItsFile) {
    const struct {
        int ShootGame::*member;
        const char* path;
    } rows[] = {
        {&ShootGame::titleImage, "media\\タイトル.png"},
        {&ShootGame::stage1BossBackground, "media\\背景１のボス.png"},
        {&ShootGame::lastBossBackground, "media\\背景２のラスボス.png"},
        {&ShootGame::stage2BossBackground, "media\\ボス２　１背景.png"},
        {&ShootGame::prologueImage, "media\\プロローグ.png"},
        {&ShootGame::stage1Background, "media\\背景１の１.png"},
        {&ShootGame::stage2Background, "media\\背景２の１.png"},
        {&ShootGame::heartImage, "media\\ハート.png"},
        {&ShootGame::bossHeartImage, "media\\ボスハート.png"},
        {&ShootGame::gameOverImage, "media\\GAMEOVER.png"},
        {&ShootGame::gameClearImage, "media\\GAMEclear.png"},
        {&ShootGame::warningImage, "media\\warining.png"},
        {&ShootGame::scoreLabelImage, "media\\スコア.png"},
        {&ShootGame::pushImage, "media\\push.png"},
        {&ShootGame::startKeyImage, "media\\startCkey.png"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(kit().images.at(game.get()->*row.member).path, row.path);
    }
    for (int d = 0; d < kDigitImageCount; ++d) {
        EXPECT_EQ(kit().images.at(game->digitImages[d]).path,
                  "media\\" + std::to_string(d) + ".png");
    }
    EXPECT_EQ(game->scrollX1, 0);
    EXPECT_EQ(game->scrollX2, 640);
}

// Every required file, missing alone, stops Load at once with its loader's code.
TEST(LoadFailure, EachMissingFileThrowsItsCodeAndStopsThere) {
    std::vector<MediaFile> files;
    std::set<std::string> seen;
    // The image order can name a file more than once, but a missing file stops Load at its first
    // use, so each path is tried once.
    for (const MediaFile& f : kImageLoadOrder) {
        if (seen.insert(f.path).second) files.push_back(f);
    }
    for (const MediaFile& f : kSoundLoadOrder) files.push_back(f);
    ASSERT_EQ(files.size(), 53u);

    for (const MediaFile& f : files) {
        SCOPED_TRACE(f.path);
        // A new kit for each file keeps call counts and failing paths from leaking into the next
        // round.
        RecordingKitScope scope;
        for (int i = 0; i < kSpeedTableSize; ++i) SpeedTable[i] = 0.96f * static_cast<float>(i);
        scope.kit.failingPaths.insert(f.path);
        ShootGame game;
        // Stays 0 if Load does not throw, which then fails the comparison with the expected code.
        int code = 0;
        try {
            game.Load();
        } catch (int thrown) {
            code = thrown;
        }
        EXPECT_EQ(code, f.failureCode);
        EXPECT_EQ(std::string(scope.kit.LastLoadFailure()), f.path);

        // Nothing is loaded after the failing file.
        const int imageLoads = scope.kit.Calls("LoadImageFile") + scope.kit.Calls("LoadImageStrip");
        const int soundLoads = scope.kit.Calls("LoadSoundFile");
        int imagePos = -1;
        for (std::size_t i = 0; i < kImageLoadOrder.size(); ++i) {
            if (kImageLoadOrder[i].path == f.path) {
                imagePos = static_cast<int>(i);
                break;
            }
        }
        if (imagePos >= 0) {
            // The failing call is itself recorded, so a file at position 4 means 5 image loads.
            EXPECT_EQ(imageLoads, imagePos + 1);
            EXPECT_EQ(soundLoads, 0);
        } else {
            // The path is in one of the two tables, so if it is not an image this search is sure
            // to end.
            int soundPos = 0;
            while (kSoundLoadOrder[soundPos].path != f.path) ++soundPos;
            EXPECT_EQ(imageLoads, static_cast<int>(kImageLoadOrder.size()));
            EXPECT_EQ(soundLoads, soundPos + 1);
            // A sound enters the table only once it has loaded, so the table is one shorter than
            // the number of calls.
            EXPECT_EQ(SoundTable.size(), static_cast<std::size_t>(soundPos));
        }
    }
}

// The two missing files lie on either side of the point where Load sets the scroll positions. The
// marker 77 survives when the caption fails, and is replaced by 0 and 640 when the first digit
// fails.
TEST(LoadFailure, ScrollCopiesAreSetBetweenTheCaptionAndTheDigits) {
    const struct {
        const char* missing;
        bool scrollSet;
    } cases[] = {{"media\\スコア.png", false}, {"media\\0.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        RecordingKitScope scope;
        scope.kit.failingPaths.insert(c.missing);
        ShootGame game;
        game.scrollX1 = 77;
        game.scrollX2 = 77;
        EXPECT_THROW(game.Load(), int);
        EXPECT_EQ(game.scrollX1, c.scrollSet ? 0 : 77);
        EXPECT_EQ(game.scrollX2, c.scrollSet ? 640 : 77);
    }
}

// Run catches the code that Load throws and keeps it for LoadFailureCode. It shows one message and
// returns before any state is entered or the screen cleared.
TEST(LoadFailure, RunShowsTheMessageAndOpensNoScene) {
    RecordingKitScope scope;
    scope.kit.failingPaths.insert("media\\power33.wav");
    ShootGame game;
    game.Run();
    EXPECT_EQ(game.Outcome(), RunOutcome::kAssetFailed);
    EXPECT_EQ(game.LoadFailureCode(), -5);
    EXPECT_EQ(scope.kit.messages.size(), 1u);
    EXPECT_EQ(game.CurrentState(), kStateNone);
    EXPECT_EQ(scope.kit.Calls("ClearScreen"), 0);
}

// Reset empties the explosions and puts the starting actors into their lists, but lives, hearts,
// score and stage index keep their values. The character therefore has a life of 5 while the
// game's lives stay at 3; a caller that wants a new game must set the counters itself.
TEST_F(LoadTest, ResetStartsAPlayThroughAndLeavesTheCounters) {
    game->explosions.Spawn(1, 5, 5);
    game->lives = 3;
    game->bossHearts = 7;
    game->scoreTens = 4;
    game->stageIndex = 2;
    game->Reset();
    EXPECT_TRUE(game->explosions.explosionList.Empty());
    ASSERT_EQ(game->player.heroList.Size(), 1u);
    EXPECT_EQ(Hero().x, 0);
    EXPECT_EQ(Hero().y, 200);
    EXPECT_EQ(Hero().life, 5);
    EXPECT_EQ(game->zakoArmy.actors.Size(), 1u);
    EXPECT_EQ(game->firstBoss.bossActors.Size(), 1u);
    EXPECT_EQ(game->secondBoss.bossActors.Size(), 1u);
    EXPECT_EQ(game->lastBoss.bossActors.Size(), 1u);
    EXPECT_EQ(game->lives, 3);
    EXPECT_EQ(game->bossHearts, 7);
    EXPECT_EQ(game->scoreTens, 4);
    EXPECT_EQ(game->stageIndex, 2);
}

}  // namespace
