// The board's rules that need no server: names, settings, the upload rate,
// what is refused before a run is played.
#include <gtest/gtest.h>

#include <map>

#include "board_process.h"
#include "replay_crafting.h"
#include "scores/api/run_json.h"
#include "scores/api/run_names.h"
#include "scores/api/upload_limiter.h"
#include "scores/settings/board_settings.h"
#include "scores/verify/run_limits.h"

// The longest good name has 24 characters and the first bad long one 25, so both sides of the
// limit are pinned, as is the lower one by the empty name.
TEST(RunNames, AllowsOnlyShortPlainNames) {
    for (const char* good : {"a", "Alice Bob", "x-y_z.1", "123456789012345678901234"})
        EXPECT_TRUE(IsValidRunName(good)) << good;
    // The accented letter is two UTF-8 bytes outside ASCII, so it is refused as markup, slashes,
    // quotes and control characters are.
    for (const char* bad : {"", "1234567890123456789012345", "<b>", "a<b", "b>a", "a&b",
                            "caf\xc3\xa9", "a\nb", "a/b", "a\\b", "quote'", "nul\x01"})
        EXPECT_FALSE(IsValidRunName(bad)) << bad;
}

TEST(UploadLimiter, CountsEachAddressOverASlidingMinute) {
    // Two uploads a minute for an address, and room for two addresses.
    UploadLimiter limiter(2, 2);
    EXPECT_TRUE(limiter.Allow("a", 0));
    EXPECT_TRUE(limiter.Allow("a", 1000));
    EXPECT_FALSE(limiter.Allow("a", 59999));
    EXPECT_TRUE(limiter.Allow("b", 59999));
    // The upload at 0 is now exactly a minute old and no longer counts, which leaves only the one
    // at 1000. The refused try at 59999 was not counted either, or the address would still be
    // full.
    EXPECT_TRUE(limiter.Allow("a", 60000));
    // The table is full of addresses seen this minute: a third is refused, not let grow.
    EXPECT_FALSE(limiter.Allow("c", 60001));
    // By now the uploads of both earlier addresses are over a minute old, so their places can be
    // given to a new one.
    EXPECT_TRUE(limiter.Allow("c", 200000));
}

TEST(BoardSettings, FileThenEnvironmentWithinRanges) {
    const std::string dir = FreshFolder("settings");
    const std::string path = dir + "/settings.ini";
    {
        std::FILE* file = std::fopen(path.c_str(), "w");
        std::fputs("[board]\nuploads_per_minute = 5\nverifiers = 3\n", file);
        std::fclose(file);
    }
    std::map<std::string, std::string> environment = {{"TRISHOT_SCORES_VERIFIERS", "4"}};
    // Stands in for getenv: null for a variable that is not set, which differs from one set to
    // nothing. The empty value further down must be refused, not passed over.
    const auto env = [&](const char* name) -> const char* {
        auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    std::string error;
    auto settings = LoadBoardSettings(path, env, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->uploadsPerMinute, 5);
    // The file says 3 and the environment 4: the environment wins. The body limit is in neither,
    // so its default of 1048576 bytes stands.
    EXPECT_EQ(settings->verifiers, 4);
    EXPECT_EQ(settings->maxBodyBytes, 1 << 20);
    EXPECT_TRUE(settings->adminToken.empty());

    for (const auto& [name, value] :
         std::map<std::string, std::string>{{"TRISHOT_SCORES_VERIFIERS", "0"},
                                            {"TRISHOT_SCORES_MAX_BODY_BYTES", "12x"},
                                            {"TRISHOT_SCORES_RUN_CPU_SECONDS", ""},
                                            {"TRISHOT_SCORES_ADMIN_TOKEN", "short"}}) {
        // One bad value at a time over a good file, so the error can only be about that variable
        // and must name it.
        environment = {{name, value}};
        EXPECT_FALSE(LoadBoardSettings(path, env, error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    EXPECT_FALSE(LoadBoardSettings(dir + "/missing.ini", env, error));
}

TEST(RunAdmission, RefusesBeforePlayingWhatCannotBeARun) {
    const auto run = RecordedRun(600);
    EXPECT_TRUE(AdmitRun(run, TRISHOT_PROJECT_VERSION).journal);
    // The limit itself is still admitted: 432000 iterations pass and 432001 do not. Over 7200
    // seconds that is 60 a second.
    const auto exactlyTwoHours =
        Altered(run, [](Journal& j) { j.header.iterations = kMaxRunIterations; });
    EXPECT_TRUE(AdmitRun(exactlyTwoHours, TRISHOT_PROJECT_VERSION).journal);
    struct Case {
        std::vector<std::uint8_t> file;
        std::string refusal;
    };
    auto truncated = run;
    truncated.resize(run.size() / 2);
    const Case cases[] = {
        {Altered(run, [](Journal& j) { j.header.iterations = kMaxRunIterations + 1; }),
         "over the limits: 432001 iterations, more than the 432000 of two hours"},
        {Altered(run, [](Journal& j) { j.header.gameVersion = "9.9"; }),
         std::string("made with version 9.9; this board plays ") + TRISHOT_PROJECT_VERSION},
        {{}, "the file is damaged: "},
        {truncated, "the file is damaged: "},
    };
    for (const Case& c : cases) {
        const Admission admission = AdmitRun(c.file, TRISHOT_PROJECT_VERSION);
        EXPECT_FALSE(admission.journal);
        // A search from the end limited to position 0 matches only at the start, so a refusal may
        // go on with details after the expected words.
        EXPECT_EQ(admission.refusal.rfind(c.refusal, 0), 0u) << admission.refusal;
    }
}

TEST(RunJson, DatesInUtc) {
    EXPECT_EQ(UtcTimestamp(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(UtcTimestamp(951782400), "2000-02-29T00:00:00Z");
    EXPECT_EQ(UtcTimestamp(1798859045), "2027-01-02T03:04:05Z");
}
