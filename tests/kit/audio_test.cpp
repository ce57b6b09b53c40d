// Sounds: decoding WAV and MP3, copies on their own channels, and the silent
// fallback when no sound device opens.
#include "kit/sdl/audio/audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include "kit_test_support.h"

namespace {

// Checks sound at two levels: through the calls of a headless kit, and on an AudioSystem directly,
// where the number of copies playing can be read. The test files are written just before they are
// loaded, so good and damaged input is known exactly. The tests on AudioSystem follow one order:
// open, load, play, stop, close. The last two tests compare the two ways of ending up silent, by a
// driver that cannot open and by request, and what each writes to stderr.
class KitAudio : public ::testing::Test {
  protected:
    HeadlessKit kit;
};

TEST_F(KitAudio, WavAndMp3DecodeWhileBrokenOrMissingFilesFail) {
    WriteWav(kit.Media().File("shot.wav"), 100);
    WriteMp3(kit.Media().File("music.mp3"), 300);
    // The RIFF and WAVE tags stand at their proper offsets, 0 and 8, so a look at the tags alone
    // would accept this file.
    WriteBytes(kit.Media().File("broken.wav"), "RIFF....WAVEnot really a sound");
    WriteBytes(kit.Media().File("broken.mp3"), std::string(64, 'x'));
    struct Case {
        const char* path;
        bool loads;
    };
    const Case cases[] = {
        {"media\\shot.wav", true},    {"media\\music.mp3", true},    {"media\\broken.wav", false},
        {"media\\broken.mp3", false}, {"media\\missing.wav", false}, {"media\\..\\shot.wav", false},
    };
    for (const Case& c : cases) {
        const int handle = kit->LoadSoundFile(c.path, 1);
        EXPECT_EQ(handle >= 0, c.loads) << c.path;
        if (!c.loads) {
            // The failure is reported with the path exactly as the caller passed it, backslashes
            // included.
            EXPECT_STREQ(kit->LastLoadFailure(), c.path);
        }
    }
    // A bad handle: stopping it is harmless, playing it fails.
    EXPECT_EQ(kit->StopSoundHandle(-1), 0);
    EXPECT_EQ(kit->PlaySoundHandle(-1, kPlayOnce, 1), -1);
}

// The copies, counted at the mixer: each a voice of its own.
class KitAudioCopies : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here skips the test body, but TearDown still runs, so Close is also
        // called after a failed Open.
        ASSERT_TRUE(audio.Open(true, error)) << error;
        // Must outlast the test's calls: a copy that ran out by itself would lower the counts.
        WriteWav(media.File("long.wav"), 3000);
    }
    void TearDown() override { audio.Close(); }
    TempDir media;
    AudioSystem audio;
};

TEST_F(KitAudioCopies, EachPlayRestartsTheNextCopyAndStopEndsThemAll) {
    const int three = audio.Load(media.File("long.wav"), 3);
    const int one = audio.Load(media.File("long.wav"), 0);  // clamped up to one copy
    ASSERT_GE(three, 0);
    ASSERT_GE(one, 0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(audio.Play(three, false));
        // The fourth play restarts the first copy instead of adding a fourth.
        EXPECT_EQ(audio.CopiesPlaying(), std::min(i, 3)) << "after play " << i;
    }
    audio.Play(one, true);
    // The second play restarts the sound's only copy, so the total is 3 + 1 = 4, not 5.
    audio.Play(one, true);
    EXPECT_EQ(audio.CopiesPlaying(), 4);
    audio.Stop(three);
    EXPECT_EQ(audio.CopiesPlaying(), 1);
    audio.Stop(-1);
    EXPECT_FALSE(audio.Play(-1, false));
    audio.Stop(one);
    EXPECT_EQ(audio.CopiesPlaying(), 0);
}

TEST_F(KitAudioCopies, CopiesAreClampedToTen) {
    const int many = audio.Load(media.File("long.wav"), 50);
    ASSERT_GE(many, 0);
    // Twelve plays go past the limit by two; with the 50 copies asked for, the count would reach
    // 12.
    for (int i = 0; i < 12; ++i) audio.Play(many, false);
    EXPECT_EQ(audio.CopiesPlaying(), 10);
}

TEST_F(KitAudioCopies, OnlyWavAndMp3AreSounds) {
    WriteBytes(media.File("tune.ogg"), std::string("OggS") + std::string(60, '\0'));
    EXPECT_EQ(audio.Load(media.File("tune.ogg"), 1), -1);
}

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = getenv(name);
        // Copied before SetEnv, because changing the environment may invalidate the pointer getenv
        // returned.
        if (old != nullptr) old_ = old;
        had_ = old != nullptr;
        SetEnv(name, value);
    }
    ~ScopedEnv() {
        if (had_) {
            SetEnv(name_, old_.c_str());
        } else {
            UnsetEnv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name_;
    std::string old_;
    // Tells a variable that was set but empty from one that was not set, which the destructor must
    // remove again.
    bool had_ = false;
};

TEST(KitAudioFallback, WithoutADeviceSoundsStillDecodeAndOneLineSaysWhy) {
    // Declared first and so destroyed last: the variable is restored only after the AudioSystem is
    // gone.
    ScopedEnv driver("SDL_AUDIODRIVER", "nosuchdriver");
    TempDir media;
    WriteWav(media.File("a.wav"), 100);
    WriteBytes(media.File("bad.wav"), "garbage");

    AudioSystem audio;
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(audio.Open(false, error)) << error;
    const int good = audio.Load(media.File("a.wav"), 2);
    const int bad = audio.Load(media.File("bad.wav"), 2);
    // Both loads fall inside the capture, so the single line counted below also shows that the
    // failed decode prints nothing of its own.
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(audio.Silent());
    EXPECT_GE(good, 0);
    EXPECT_EQ(bad, -1);
    EXPECT_TRUE(audio.Play(good, false));
    EXPECT_NE(err.find("no sound device"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    audio.Close();
}

TEST(KitAudioFallback, ForcedDummyIsSilentWithoutANote) {
    AudioSystem audio;
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(audio.Open(true, error)) << error;
    // Silence that was asked for is no fault, so nothing is reported.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(audio.Silent());
}

}  // namespace
