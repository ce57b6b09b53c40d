// The practice fields of a replay's header: written only for a practice run
// (as version 3), read back whole, and never changing an ordinary run's bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "kit/journal/recording_part.h"
#include "kit/journal/replay_file.h"

namespace {

Journal Ordinary() {
    Journal j;
    j.header.gameVersion = "1.2.3";
    j.header.seed = 7;
    j.header.iterations = 5000;
    j.header.startedAt = 1797387633;
    j.header.final = {1230, 2, 5};
    j.header.bestScore = 1230;
    j.clock = {0, 16, 33};
    j.pad.Append(16);
    j.keys.runs = {{0, 5000}};
    j.messages.runs = {{0, 4999}, {-1, 1}};
    return j;
}

Journal TakenOver() {
    Journal j = Ordinary();
    j.header.practice = true;
    j.header.sourceFile = "trishot_2027-01-01_10-00-00_score-990.tsreplay";
    j.header.sourceCrc = 0xCAFEF00D;
    j.header.sourceBytes = 123456789012ull;
    j.header.takeoverAt = 4321;
    return j;
}

int Version(const std::vector<std::uint8_t>& file) {
    return file[8] | (file[9] << 8);
}

TEST(PracticeHeader, EveryKindOfRunRoundTripsInItsOwnVersion) {
    struct Case {
        const char* name;
        Journal journal;
        int version;
    };
    Journal cut = Ordinary();
    cut.header.cutShort = true;
    Journal cutPractice = TakenOver();
    cutPractice.header.cutShort = true;
    Journal marksOnly = Ordinary();
    marksOnly.header.practice = true;  // went back to a mark: no source
    const Case cases[] = {
        {"ordinary", Ordinary(), 1},           {"cut", cut, 2},
        {"taken over", TakenOver(), 3},        {"taken over and cut", cutPractice, 3},
        {"back to a mark only", marksOnly, 3},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> file = EncodeReplay(c.journal);
        EXPECT_EQ(Version(file), c.version) << c.name;
        const DecodedReplay decoded = DecodeReplay(file);
        ASSERT_FALSE(decoded.error) << c.name << ": " << decoded.error->message;
        EXPECT_EQ(*decoded.journal, c.journal) << c.name;
    }
}

TEST(PracticeHeader, AnOrdinaryRunIsWrittenByteForByteAsBefore) {
    // The committed replay was written before practice existed.
    std::ifstream in(TRISHOT_SOURCE_DIR "/tests/replays/first_boss.tsreplay", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const DecodedReplay decoded = DecodeReplay(bytes);
    ASSERT_FALSE(decoded.error) << decoded.error->message;
    EXPECT_FALSE(decoded.journal->header.practice);
    EXPECT_EQ(EncodeReplay(*decoded.journal), bytes);
}

TEST(PracticeHeader, ATakeoverAfterTheRunsEndOrAnUnknownMarkIsDamage) {
    Journal late = TakenOver();
    late.header.takeoverAt = late.header.iterations + 1;
    DecodedReplay decoded = DecodeReplay(EncodeReplay(late));
    ASSERT_TRUE(decoded.error);
    EXPECT_NE(decoded.error->message.find("takeover"), std::string::npos) << decoded.error->message;

    // The practice byte sits right after the ending byte; a 2 there is no mark
    // this build knows (the checksum is made right so only the field is wrong).
    std::vector<std::uint8_t> file = EncodeReplay(TakenOver());
    const std::vector<std::uint8_t> plain = EncodeReplay(Ordinary());
    // Past the preamble the headers agree up to version 1's best score.
    std::size_t same = 18;
    while (file[same] == plain[same]) ++same;
    ASSERT_EQ(file[same], 0);      // ending: not cut
    ASSERT_EQ(file[same + 1], 1);  // practice
    file[same + 1] = 2;
    const std::uint32_t sum = ReplayFileSum({file.begin(), file.end() - 4});
    for (int i = 0; i < 4; ++i)
        file[file.size() - 4 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
    decoded = DecodeReplay(file);
    ASSERT_TRUE(decoded.error);
    EXPECT_NE(decoded.error->message.find("practice"), std::string::npos) << decoded.error->message;
}

TEST(PracticeHeader, APracticeRunsPartFileKeepsItsSource) {
    const Journal source = TakenOver();
    std::vector<std::uint8_t> part = EncodePartStart(source.header);
    PartChunk chunk;
    chunk.iterations = 3;
    chunk.answers.clock = {0, 16};
    chunk.answers.messages.runs = {{0, 3}};
    const std::vector<std::uint8_t> more = EncodePartChunk(chunk);
    part.insert(part.end(), more.begin(), more.end());
    const RecoveredPart recovered = RecoverPart(part);
    ASSERT_TRUE(recovered.journal) << recovered.stoppedBecause;
    const JournalHeader& h = recovered.journal->header;
    EXPECT_TRUE(h.practice);
    EXPECT_EQ(h.sourceFile, source.header.sourceFile);
    EXPECT_EQ(h.sourceCrc, source.header.sourceCrc);
    EXPECT_EQ(h.sourceBytes, source.header.sourceBytes);
    EXPECT_EQ(h.takeoverAt, source.header.takeoverAt);
    // An ordinary run's start is as it was: no practice bytes.
    EXPECT_LT(EncodePartStart(Ordinary().header).size(), EncodePartStart(source.header).size());
}

}  // namespace
