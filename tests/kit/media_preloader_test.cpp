// Pictures read ahead on worker threads: each take gives exactly what a plain
// load gives, and a file that fails still fails when it is taken.
#include "kit/sdl/pictures/media_preloader.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/sdl/pictures/images.h"
#include "kit_test_support.h"

namespace {

// "p3.png" from ("p", 3), built in steps: GCC 12 warns falsely on the one-line form.
std::string Numbered(const char* prefix, int i) {
    std::string name = prefix;
    name += std::to_string(i);
    name += ".png";
    return name;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a == nullptr || b == nullptr) return a == b;
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<Uint8*>(b->pixels) + y * b->pitch, a->w * 4) != 0) {
            return false;
        }
    }
    return true;
}

class Preloader : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0); }
    void TearDown() override { IMG_Quit(); }

    // Takes `file` and checks it against a plain load.
    void ExpectAsPlain(MediaPreloader& preloader, const std::string& file, bool putOff = false) {
        SDL_Surface* taken = preloader.Take(file, putOff).TakeArgb();
        SDL_Surface* plain = LoadKeyedArgb(file);
        EXPECT_TRUE(SamePixels(taken, plain)) << file;
        SDL_FreeSurface(taken);
        SDL_FreeSurface(plain);
    }

    TempDir media;
};

TEST_F(Preloader, EveryTakeIsWhatAPlainLoadGives) {
    for (int i = 0; i < 12; ++i) {
        WritePng(media.File(Numbered("p", i)), 40 + i, 30, [i](int x, int y) {
            return (x + y + i) % 3 == 0 ? kOpaqueBlack : 0xFF000000u | (x * 5 << 16) | (i * 20);
        });
    }
    WriteBmp(media.File("strip.BMP"), 64, 16,
             [](int x, int) { return x < 32 ? kRed : kOpaqueBlack; });
    WriteBytes(media.File("broken.png"), "\x89PNG\r\n\x1a\nthen nothing");
    MediaPreloader preloader;
    preloader.Start(media.Path(), 2);
    // Taken in another order than the workers': some ready, some not begun.
    for (int i = 11; i >= 0; --i) ExpectAsPlain(preloader, media.File(Numbered("p", i)));
    ExpectAsPlain(preloader, media.File("strip.BMP"));
    EXPECT_FALSE(preloader.Take(media.File("broken.png")));
    EXPECT_FALSE(preloader.Take(media.File("missing.png")));
    // A second take of the same file, after it changed, reads it again.
    WritePng(media.File("p3.png"), 5, 5, [](int, int) { return kBlue; });
    ExpectAsPlain(preloader, media.File("p3.png"));
    // A file written after the start is loaded plainly too.
    WritePng(media.File("late.png"), 7, 7, [](int, int) { return kGreen; });
    ExpectAsPlain(preloader, media.File("late.png"));
    preloader.Stop();
}

TEST_F(Preloader, StoppingEarlyFreesWhatWasNotTakenAndAMissingFolderIsNoError) {
    for (int i = 0; i < 6; ++i) {
        WritePng(media.File(Numbered("q", i)), 300, 200, [](int, int) { return kWhite; });
    }
    MediaPreloader preloader;
    preloader.Start(media.Path(), 3);
    ExpectAsPlain(preloader, media.File("q0.png"));
    preloader.Stop();  // the sanitizer build reports any surface left behind
    preloader.Start(media.File("no-such-folder"), 2);
    ExpectAsPlain(preloader, media.File("q1.png"));
}

TEST_F(Preloader, TakingAheadGivesEachFileOnceAndTheGameLoadsAfterwardStillMatchAPlainLoad) {
    for (int i = 0; i < 5; ++i) {
        WritePng(media.File(Numbered("a", i)), 30 + i, 20, [i](int x, int) {
            return x % 2 == 0 ? kOpaqueBlack : 0xFF000000u | (i * 40 << 8);
        });
    }
    WriteBytes(media.File("broken.png"), "\x89PNG\r\n\x1a\nthen nothing");
    WriteBytes(media.File("music.mp3"), "");
    WriteBytes(media.File("shot.WAV"), "");
    WriteBytes(media.File("notes.txt"), "");
    MediaPreloader preloader;
    preloader.Start(media.Path(), 2);
    // What the kit does in the start-up's idle time, until every picture is in.
    std::vector<std::string> ahead;
    std::string file;
    LoadedPicture picture;
    while (ahead.size() < 5) {
        if (!preloader.TakeAnyReady(file, picture)) {
            SDL_Delay(1);
            continue;
        }
        SDL_Surface* surface = picture.TakeArgb();
        SDL_Surface* plain = LoadKeyedArgb(file);
        EXPECT_TRUE(SamePixels(surface, plain)) << file;
        SDL_FreeSurface(plain);
        SDL_FreeSurface(surface);
        ahead.push_back(file);
    }
    SDL_Delay(50);
    EXPECT_FALSE(preloader.TakeAnyReady(file, picture)) << "the broken file is never handed out";
    std::sort(ahead.begin(), ahead.end());
    EXPECT_EQ(std::unique(ahead.begin(), ahead.end()), ahead.end());
    // A second load of a file taken ahead decodes it as a plain load does;
    // the broken one still fails where the game asks.
    ExpectAsPlain(preloader, media.File("a2.png"));
    EXPECT_FALSE(preloader.Take(media.File("broken.png")));

    // By name: the folder is joined with the system's own separator.
    std::vector<std::string> sounds;
    while (preloader.NextSound(file)) {
        sounds.push_back(std::filesystem::path(file).filename().string());
    }
    std::sort(sounds.begin(), sounds.end());
    EXPECT_EQ(sounds, (std::vector<std::string>{"music.mp3", "shot.WAV"}));
    preloader.Stop();
}

TEST_F(Preloader, PuttingDecodingOffChecksEachFileAndDecodesItWhenItsPixelsAreTaken) {
    for (int i = 0; i < 4; ++i) {
        WritePng(media.File(Numbered("h", i)), 50 + i, 20, [i](int x, int) {
            return x % 3 == 0 ? kOpaqueBlack : 0xFF000000u | (i * 50 << 16);
        });
    }
    WriteBmp(media.File("strip.bmp"), 32, 16, [](int x, int) { return x < 8 ? kRed : kBlue; });
    WriteBytes(media.File("broken.png"), "\x89PNG\r\n\x1a\nthen nothing");
    MediaPreloader preloader;
    preloader.Start(media.Path(), 2, true);
    for (int i = 0; i < 4; ++i) {
        const std::string file = media.File(Numbered("h", i));
        LoadedPicture taken = preloader.Take(file, true);
        ASSERT_TRUE(taken) << file;
#if TRISHOT_HAVE_LIBPNG
        EXPECT_FALSE(taken.Decoded()) << file << ": a PNG is only checked";
#endif  // without libpng (Windows) a put-off PNG is decoded at once, through SDL_image
        EXPECT_EQ(taken.Width(), 50 + i);
        EXPECT_EQ(taken.Height(), 20);
        SDL_Surface* argb = taken.TakeArgb();
        SDL_Surface* plain = LoadKeyedArgb(file);
        EXPECT_TRUE(SamePixels(argb, plain)) << file;
        SDL_FreeSurface(argb);
        SDL_FreeSurface(plain);
    }
    ExpectAsPlain(preloader, media.File("strip.bmp"), true);
    EXPECT_FALSE(preloader.Take(media.File("broken.png"), true)) << "it fails at its load";
    preloader.Stop();
}

}  // namespace
