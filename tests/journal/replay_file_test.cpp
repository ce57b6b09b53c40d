// The replay file: what goes in comes out, and every kind of damage is
// refused with a reason, never a crash (this runs in the sanitizer build too).
#include "kit/journal/replay_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "kit/journal/byte_codec.h"

namespace {

// Builds one journal with awkward values in its fields, turns it into bytes and checks what
// DecodeReplay and LoadReplay make of them. A decoded result carries either an error or a journal,
// so the tests assert on the error before they use either. Damage is made in two ways. Changing
// the output of EncodeReplay leaves the old length and checksum in place, while PackReplay wraps a
// chosen body under matching ones, so that the body's own checks are reached. The last test
// exercises the byte writer and reader alone.
Journal Sample() {
    Journal j;
    j.header.gameVersion = "1.2.3";
    j.header.seed = 0xDEADBEEF;
    j.header.mode = RecordedMode::kHeadless;
    j.header.refreshHz = 120;
    j.header.iterations = 1234567;
    j.header.startedAt = 1797387633;
    j.header.final = {1230, -1, 3};
    j.header.bestScore = 99990;
    // The step from the smallest int to the largest is 4294967295, more than an int holds, so
    // arithmetic on neighbouring values in 32 bits would not bring these back.
    j.clock = {0, 16, 33, 50, -2147483647 - 1, 2147483647, 7};
    for (int v : {0, 0, 0, 16, 16, 0x7F, -5}) j.pad.Append(v);
    // 5000000000 is above 4294967295: cut to 32 bits it would come back as 705032704.
    j.keys.runs = {{0, 5000000000ull}, {1, 1}};
    j.messages.runs = {{0, 3}, {-1, 1}};
    j.checkpointFields = {"frame", "score"};
    // Two values for the two field names, and rising iterations, since the reader refuses any
    // other order.
    j.checkpoints = {{600, {1, 0xFFFFFFFF}}, {1200, {3, 4}}};
    return j;
}

TEST(ReplayFile, EveryFieldRoundTrips) {
    const Journal original = Sample();
    DecodedReplay decoded = DecodeReplay(EncodeReplay(original));
    ASSERT_FALSE(decoded.error) << decoded.error->message;
    EXPECT_EQ(*decoded.journal, original);
}

TEST(ReplayFile, TheLayoutStartsWithMagicVersionAndLength) {
    const std::vector<std::uint8_t> bytes = EncodeReplay(Sample());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "TRSREPLY");
    EXPECT_EQ(bytes[8] | (bytes[9] << 8), kReplayFormatVersion);
    std::uint64_t length = 0;
    // Each byte is widened before the shift, because shifting an int by 32 or more is undefined.
    // The field is bytes 10 to 17, low byte first, and counts the whole file, itself and the
    // checksum included.
    for (int i = 0; i < 8; ++i) length |= std::uint64_t{bytes[10 + i]} << (8 * i);
    EXPECT_EQ(length, bytes.size());
}

TEST(ReplayFile, EveryTruncationIsRefused) {
    const std::vector<std::uint8_t> bytes = EncodeReplay(Sample());
    // Starts at the empty file and stops one byte short of the whole. Sizes under 18 cut into the
    // magic, version or length itself and must still be called truncated.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        DecodedReplay decoded =
            DecodeReplay(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + size));
        ASSERT_TRUE(decoded.error) << size;
        EXPECT_EQ(decoded.error->problem, ReplayProblem::kTruncated) << size;
    }
}

TEST(ReplayFile, EveryFlippedBitIsRefused) {
    const std::vector<std::uint8_t> bytes = EncodeReplay(Sample());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            // A fresh copy each time, so exactly one bit differs. The flip may land in the magic,
            // version, length or checksum as well, so the kind of problem varies and only a
            // refusal with a message is asked for.
            std::vector<std::uint8_t> damaged = bytes;
            damaged[i] ^= static_cast<std::uint8_t>(1 << bit);
            DecodedReplay decoded = DecodeReplay(damaged);
            ASSERT_TRUE(decoded.error) << i << ":" << bit;
            EXPECT_FALSE(decoded.error->message.empty());
        }
    }
}

TEST(ReplayFile, RefusalsNameTheirReason) {
    const std::vector<std::uint8_t> good = EncodeReplay(Sample());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        ReplayProblem problem;
        const char* says;
    };
    std::vector<std::uint8_t> magic = good;
    magic[0] = 'X';
    std::vector<std::uint8_t> future = good;
    // Sets the version's low byte and leaves the checksum stale, so the version has to be judged
    // before the checksum. The 4 must stay above kReplayFormatVersion; raise it when the format
    // gets there.
    future[8] = 4;
    std::vector<std::uint8_t> zero = good;
    zero[8] = 0;
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    // As long as a good file, but its length field would read as an enormous number, so the magic
    // must be checked first or this would be reported as truncated.
    std::vector<std::uint8_t> text(good.size(), 'a');
    const std::vector<Case> cases = {
        {"empty", {}, ReplayProblem::kTruncated, "empty"},
        {"half",
         {good.begin(), good.begin() + good.size() / 2},
         ReplayProblem::kTruncated,
         "truncated"},
        {"wrong magic word", magic, ReplayProblem::kNotAReplay, "magic"},
        {"a text file", text, ReplayProblem::kNotAReplay, "not a Trishot replay"},
        {"a future version", future, ReplayProblem::kUnknownFormat, "newer"},
        {"version zero", zero, ReplayProblem::kUnknownFormat, "version 0"},
        {"stray bytes", longer, ReplayProblem::kDamaged, "stray"},
    };
    for (const Case& c : cases) {
        DecodedReplay decoded = DecodeReplay(c.bytes);
        ASSERT_TRUE(decoded.error) << c.name;
        EXPECT_EQ(decoded.error->problem, c.problem) << c.name;
        EXPECT_NE(decoded.error->message.find(c.says), std::string::npos)
            << c.name << ": " << decoded.error->message;
    }
}

// Bodies that pass the checksum but are not a journal: cut short, random,
// or claiming more items than follow.
TEST(ReplayFile, MalformedBodiesUnderAGoodChecksumAreRefused) {
    const Journal sample = Sample();
    const std::vector<std::uint8_t> body = EncodeJournalBody(sample);
    std::vector<std::vector<std::uint8_t>> bodies;
    // The prefixes go in first, so bodies[size] is the one of that size; the strict loop below
    // relies on it.
    for (std::size_t size = 0; size < body.size(); ++size) {
        bodies.emplace_back(body.begin(), body.begin() + size);
    }
    // A fixed seed gives the same noise on every run.
    std::mt19937 random(12);
    for (int i = 0; i < 300; ++i) {
        std::vector<std::uint8_t> noise(random() % 64);
        for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
        bodies.push_back(noise);
    }
    ByteWriter huge;
    huge.Varint(~std::uint64_t{0});  // a clock count far beyond the data
    bodies.push_back(huge.Data());
    std::vector<std::uint8_t> extra = body;
    extra.push_back(0);
    bodies.push_back(extra);
    for (const auto& candidate : bodies) {
        DecodedReplay decoded = DecodeReplay(PackReplay(sample.header, candidate));
        if (!decoded.error) continue;  // a random body may by chance be a valid journal
        EXPECT_EQ(decoded.error->problem, ReplayProblem::kDamaged);
    }
    // The loop above lets an accepted body pass, which is right only for noise. Cut bodies, and
    // the one with an extra byte, must be refused outright.
    for (std::size_t size = 0; size < body.size(); ++size) {
        EXPECT_TRUE(DecodeReplay(PackReplay(sample.header, bodies[size])).error) << size;
    }
    EXPECT_TRUE(DecodeReplay(PackReplay(sample.header, extra)).error);
}

// Found by fuzzing: a file of a few dozen bytes with a right checksum could
// claim a body of up to 1 GB, and the reader set that much memory aside before
// unpacking found it false. Deflate cannot expand a byte past 1032.
TEST(ReplayFile, ABodyLargerThanItsPackedBytesCanHoldIsRefusedBeforeUnpacking) {
    const Journal sample = Sample();
    const std::vector<std::uint8_t> good = EncodeReplay(sample);
    const std::vector<std::uint8_t> packed = PackReplay(sample.header, {});
    // The header's fields as PackReplay writes them, then the two sizes.
    std::vector<std::uint8_t> header(packed.begin() + 18, packed.end() - 4);
    const std::size_t packedBody = 8;  // deflate's stream of nothing
    // Drops the eight packed bytes and the two sizes, 0 and 8, which take one byte each.
    header.resize(header.size() - packedBody - 2);
    // The second claim sits just past the limit: 8 * 1033 = 8264, where eight bytes can give at
    // most 8 * 1032 = 8256.
    for (std::uint64_t claimed : {std::uint64_t{1} << 29, std::uint64_t{packedBody} * 1033}) {
        ByteWriter out;
        for (char c : kReplayMagic) out.U8(static_cast<std::uint8_t>(c));
        out.U16(kReplayFormatVersion);
        // A placeholder, filled in once the total is known.
        out.U64(0);
        out.Bytes(header);
        out.Varint(claimed);
        out.Varint(packedBody);
        for (std::size_t i = packed.size() - 4 - packedBody; i < packed.size() - 4; ++i)
            out.U8(packed[i]);
        std::vector<std::uint8_t>& bytes = out.Data();
        // The 4 is the checksum still to be appended. The length must be in place before crc32
        // runs, since the checksum covers it.
        const std::uint64_t length = bytes.size() + 4;
        for (int i = 0; i < 8; ++i) bytes[10 + i] = static_cast<std::uint8_t>(length >> (8 * i));
        out.U32(static_cast<std::uint32_t>(crc32(0L, bytes.data(), bytes.size())));
        const DecodedReplay decoded = DecodeReplay(out.Data());
        ASSERT_TRUE(decoded.error) << claimed;
        EXPECT_EQ(decoded.error->problem, ReplayProblem::kDamaged);
        EXPECT_NE(decoded.error->message.find("body's length"), std::string::npos)
            << claimed << ": " << decoded.error->message;
    }
    EXPECT_FALSE(DecodeReplay(good).error);
}

// A checkpoint is found by its iteration while playing back, so each one
// comes strictly after the last: a repeated or earlier iteration is damage.
TEST(ReplayFile, CheckpointsMustComeInRisingIterations) {
    struct Case {
        std::uint64_t first, second;
        bool accepted;
    };
    // The pair 0, 1 shows that iteration 0 is a valid first checkpoint; 0, 0 shows that it still
    // may not repeat.
    for (const Case& c : {Case{600, 1200, true}, Case{0, 1, true}, Case{600, 600, false},
                          Case{1200, 600, false}, Case{0, 0, false}}) {
        Journal journal = Sample();
        journal.checkpoints = {{c.first, {1, 2}}, {c.second, {3, 4}}};
        const DecodedReplay decoded = DecodeReplay(EncodeReplay(journal));
        EXPECT_EQ(!decoded.error, c.accepted) << c.first << ", " << c.second;
        if (decoded.error) {
            EXPECT_EQ(decoded.error->problem, ReplayProblem::kDamaged);
            EXPECT_NE(decoded.error->message.find("out of order"), std::string::npos)
                << decoded.error->message;
        }
    }
}

TEST(ReplayFile, LoadRefusesAMissingFileAndAnotherGameVersion) {
    const std::string dir = ::testing::TempDir() + "/replay_file_test";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/sample.tsreplay";
    std::string error;
    ASSERT_TRUE(SaveReplay(path, Sample(), error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    DecodedReplay same = LoadReplay(path, "1.2.3");
    ASSERT_FALSE(same.error);
    DecodedReplay other = LoadReplay(path, "1.3.0");
    ASSERT_TRUE(other.error);
    EXPECT_EQ(other.error->problem, ReplayProblem::kOtherGame);
    // The message names the version that recorded the file, not the one asking for it.
    EXPECT_NE(other.error->message.find("Trishot 1.2.3"), std::string::npos);
    DecodedReplay missing = LoadReplay(dir + "/none.tsreplay", "1.2.3");
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->problem, ReplayProblem::kUnreadable);
    // Saving does not create missing folders; it fails and gives a reason.
    EXPECT_FALSE(SaveReplay(dir + "/no/such/folder/x.tsreplay", Sample(), error));
    EXPECT_FALSE(error.empty());
}

TEST(ByteCodec, NumbersRoundTripAndOverlongOnesAreRefused) {
    ByteWriter out;
    // INT64_MIN has no positive counterpart in 64 bits, so a codec that negated it would overflow.
    const std::vector<std::int64_t> values = {0, 1, -1, 63, -64, 64, 1 << 20, INT64_MIN, INT64_MAX};
    for (std::int64_t v : values) out.SignedVarint(v);
    out.Varint(~std::uint64_t{0});
    ByteReader in(out.Data().data(), out.Data().size());
    for (std::int64_t v : values) EXPECT_EQ(in.SignedVarint(), v);
    EXPECT_EQ(in.Varint(), ~std::uint64_t{0});
    EXPECT_TRUE(in.AtEnd());

    // Ten groups of seven bits already cover 64, so a number still continuing at its eleventh byte
    // cannot be valid.
    const std::vector<std::uint8_t> overlong(11, 0xFF);
    ByteReader bad(overlong.data(), overlong.size());
    bad.Varint();
    EXPECT_FALSE(bad.Ok());
    EXPECT_EQ(bad.U32(), 0u);  // reads after a failure give zero
}

}  // namespace
