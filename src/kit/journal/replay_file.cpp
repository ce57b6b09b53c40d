/*
 * Turns a journal into the bytes of a replay file and back, giving a reason when it refuses one. A
 * file is a plain header, a zlib-packed body and a CRC-32 over all that precedes it. Saving
 * encodes the body, packs it behind the header and writes the result; loading checks magic word,
 * version, length and checksum before it reads the header, then unpacks and decodes the body. The
 * body and practice field codecs also serve part files, so changing their layout changes both
 * formats.
 */
#include "kit/journal/replay_file.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "kit/journal/byte_codec.h"
#include "kit/journal/recording_part.h"
#include "kit/sys/atomic_file.h"
#include "kit/sys/utf8_path.h"

namespace {

constexpr std::size_t kMagicBytes = sizeof kReplayMagic;
// Magic word, format version and the file's length.
constexpr std::size_t kPreambleBytes = kMagicBytes + 2 + 8;
constexpr std::size_t kCrcBytes = 4;
constexpr std::size_t kMaxVersionText = 64;
// Names of state fields have to stay within this many bytes, as DecodeBody reads them with this
// limit.
constexpr std::size_t kMaxFieldName = 64;
// A whole run's body stays far below this; a larger claim is damage.
constexpr std::uint64_t kMaxBodyBytes = std::uint64_t{1} << 30;
// Deflate turns one packed byte into at most 1032, so a body that claims more
// is damage, refused before memory is set aside for it.
constexpr std::uint64_t kMostDeflateExpands = 1032;

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    uLong sum = crc32(0L, Z_NULL, 0);
    return static_cast<std::uint32_t>(crc32_z(sum, data, size));
}

// Each run takes at least two bytes, one for the value and one for the count, and ReadRuns relies
// on that minimum. A value of 0 given 300 times takes three: 0x00, then 0xAC 0x02.
void WriteRuns(ByteWriter& out, const AnswerRuns& answers) {
    out.Varint(answers.runs.size());
    for (const AnswerRun& run : answers.runs) {
        out.SignedVarint(run.value);
        out.Varint(run.count);
    }
}

}  // namespace

// Both encoders call this only for a practice run, so the mark comes out as 1, the one value
// ReadPracticeFields accepts.
void WritePracticeFields(ByteWriter& out, const JournalHeader& h) {
    out.U8(h.practice ? 1 : 0);
    // Cut to the limit the reader applies, counted in bytes; a longer name would make the whole
    // file unreadable.
    out.String(h.sourceFile.substr(0, std::min(h.sourceFile.size(), kMaxSourceName)));
    out.U32(h.sourceCrc);
    out.U64(h.sourceBytes);
    out.Varint(h.takeoverAt);
}

// Returns nothing: a failure stays in `in`, and the caller must test Ok() before it uses the
// header.
void ReadPracticeFields(ByteReader& in, JournalHeader& h) {
    const std::uint8_t practice = in.U8();
    if (in.Ok() && practice != 1) in.Fail("its practice mark is unknown");
    h.practice = practice == 1;
    h.sourceFile = in.String(kMaxSourceName);
    h.sourceCrc = in.U32();
    h.sourceBytes = in.U64();
    h.takeoverAt = in.Varint();
}

std::uint32_t ReplayFileSum(const std::vector<std::uint8_t>& bytes) {
    return Crc32(bytes.data(), bytes.size());
}

// Writes everything but the header, in the order DecodeBody reads it.
std::vector<std::uint8_t> EncodeJournalBody(const Journal& journal) {
    ByteWriter out;
    out.Varint(journal.clock.size());
    // The clock is stored as steps, which are mostly shorter than the readings: 1000, 1016, 1033
    // becomes 1000, 16, 17, and the last two take one byte each. The steps are worked out in 64
    // bits because two 32-bit readings can lie further apart than 32 signed bits can hold.
    std::int64_t previous = 0;
    for (std::int32_t reading : journal.clock) {
        out.SignedVarint(std::int64_t{reading} - previous);
        previous = reading;
    }
    WriteRuns(out, journal.pad);
    WriteRuns(out, journal.keys);
    WriteRuns(out, journal.messages);
    out.Varint(journal.checkpointFields.size());
    for (const std::string& name : journal.checkpointFields) out.String(name);
    out.Varint(journal.checkpoints.size());
    for (const Checkpoint& checkpoint : journal.checkpoints) {
        out.Varint(checkpoint.iteration);
        // No count of sums is written, since the reader takes it from the number of names. Each
        // checkpoint must therefore write exactly that many: missing sums become 0 and extra ones
        // are left out.
        for (std::size_t i = 0; i < journal.checkpointFields.size(); ++i) {
            out.U32(i < checkpoint.fieldSums.size() ? checkpoint.fieldSums[i] : 0);
        }
    }
    return std::move(out.Data());
}

namespace {

bool FitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

// Gives 0 after a failure, so an out-of-range number is not narrowed into a wrong one.
std::int32_t ReadInt32(ByteReader& in) {
    const std::int64_t value = in.SignedVarint();
    if (!FitsInt32(value)) in.Fail("a number is out of range");
    return in.Ok() ? static_cast<std::int32_t>(value) : 0;
}

void ReadRuns(ByteReader& in, AnswerRuns& answers) {
    // Two bytes is the least a run can take, so the count, and with it the reserve below, is
    // bounded by the input: 100 bytes left allow at most 50 runs.
    const std::uint64_t count = in.Count(2);
    answers.runs.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count && in.Ok(); ++i) {
        AnswerRun run;
        run.value = ReadInt32(in);
        run.count = in.Varint();
        if (in.Ok() && run.count == 0) in.Fail("an answer repeats zero times");
        answers.runs.push_back(run);
    }
}

// Appends to the journal's lists, so they should be empty at the call. On damage the loops stop
// and the journal is left partly filled; only the reader's Ok() tells.
void DecodeBody(ByteReader& in, Journal& journal) {
    const std::uint64_t readings = in.Count(1);
    journal.clock.reserve(static_cast<std::size_t>(readings));
    std::int64_t previous = 0;
    for (std::uint64_t i = 0; i < readings && in.Ok(); ++i) {
        const std::int64_t delta = in.SignedVarint();
        // A step spans at most the whole 32-bit range (the clock may wrap), so
        // the sum below cannot overflow.
        constexpr std::int64_t kLargestStep = std::int64_t{0xFFFFFFFF};
        // The longest real step, from -2147483648 to 2147483647, is 4294967295, which is exactly
        // the limit.
        if ((delta > kLargestStep || delta < -kLargestStep) && in.Ok()) {
            in.Fail("a clock step is out of range");
        }
        // Leaves before a refused step is added to `previous`.
        if (!in.Ok()) break;
        previous += delta;
        if (!FitsInt32(previous) && in.Ok()) in.Fail("a clock reading is out of range");
        journal.clock.push_back(static_cast<std::int32_t>(previous));
    }
    ReadRuns(in, journal.pad);
    ReadRuns(in, journal.keys);
    ReadRuns(in, journal.messages);
    const std::uint64_t fields = in.Count(1);
    for (std::uint64_t i = 0; i < fields && in.Ok(); ++i) {
        journal.checkpointFields.push_back(in.String(kMaxFieldName));
    }
    // A checkpoint takes at least one byte for its iteration and four for each sum, so with 10
    // fields a claimed count must leave room for 41 bytes apiece.
    const std::uint64_t checkpoints = in.Count(1 + 4 * journal.checkpointFields.size());
    for (std::uint64_t i = 0; i < checkpoints && in.Ok(); ++i) {
        Checkpoint checkpoint;
        checkpoint.iteration = in.Varint();
        // Iterations must strictly rise. The part file's Misfit depends on this when it looks only
        // at a chunk's first and last checkpoint.
        if (!journal.checkpoints.empty() &&
            checkpoint.iteration <= journal.checkpoints.back().iteration && in.Ok()) {
            in.Fail("its checkpoints are out of order");
        }
        for (std::size_t f = 0; f < journal.checkpointFields.size(); ++f) {
            checkpoint.fieldSums.push_back(in.U32());
        }
        journal.checkpoints.push_back(std::move(checkpoint));
    }
    // The body has to be used up exactly; bytes left over mean that the layout was misread or the
    // data is damaged.
    if (in.Ok() && !in.AtEnd()) in.Fail("there are stray bytes after its last checkpoint");
}

}  // namespace

// Leaves the header alone and sets `problem` only on failure, when the journal may already hold
// some of the answers.
bool DecodeJournalBody(const std::uint8_t* data, std::size_t size, Journal& journal,
                       std::string& problem) {
    ByteReader in(data, size);
    DecodeBody(in, journal);
    if (!in.Ok()) problem = in.Problem();
    return in.Ok();
}

namespace {

DecodedReplay Refuse(ReplayProblem problem, const std::string& message) {
    DecodedReplay result;
    result.error = ReplayError{problem, message};
    return result;
}

DecodedReplay Damaged(const std::string& why) {
    return Refuse(ReplayProblem::kDamaged, "the replay is damaged: " + why);
}

}  // namespace

std::vector<std::uint8_t> EncodeReplay(const Journal& journal) {
    return PackReplay(journal.header, EncodeJournalBody(journal));
}

// Takes header and body apart, so a body that is already encoded can be packed without its
// journal.
std::vector<std::uint8_t> PackReplay(const JournalHeader& h,
                                     const std::vector<std::uint8_t>& body) {
    // compressBound gives the worst case for the buffer; compress2 then puts the real size in
    // `packedSize`, and the resize below drops the rest.
    uLongf packedSize = compressBound(body.size());
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, body.data(), body.size(), Z_BEST_COMPRESSION) !=
        Z_OK) {
        packedSize = 0;  // cannot happen with a buffer of compressBound's size
    }
    packed.resize(packedSize);

    ByteWriter out;
    for (char c : kReplayMagic) out.U8(static_cast<std::uint8_t>(c));
    // Practice is tested before cutShort because its layout carries the ending byte too, so a
    // practice run that was cut short keeps both facts.
    out.U16(h.practice   ? kPracticeReplayFormatVersion
            : h.cutShort ? kCutReplayFormatVersion
                         : kReplayFormatVersion);
    out.U64(0);  // the file's length, filled in below
    out.String(h.gameVersion);
    out.U32(h.seed);
    out.U8(static_cast<std::uint8_t>(h.mode));
    out.U32(h.refreshHz);
    out.U64(h.iterations);
    out.U64(static_cast<std::uint64_t>(h.startedAt));
    out.SignedVarint(h.final.score);
    out.SignedVarint(h.final.lives);
    out.SignedVarint(h.final.state);
    out.SignedVarint(h.bestScore);
    // DecodeReplay expects the ending byte before the practice fields, and no ending byte at all
    // in the plain format.
    if (h.cutShort || h.practice) out.U8(h.cutShort ? 1 : 0);
    if (h.practice) WritePracticeFields(out, h);
    out.Varint(body.size());
    out.Varint(packed.size());
    out.Bytes(packed);

    std::vector<std::uint8_t>& bytes = out.Data();
    // Counts the four checksum bytes that are still to come, so the field equals the size of the
    // finished file.
    const std::uint64_t length = bytes.size() + kCrcBytes;
    for (int i = 0; i < 8; ++i) {
        bytes[kMagicBytes + 2 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    // Has to come after the length is filled in, since the checksum covers that field too.
    out.U32(Crc32(bytes.data(), bytes.size()));
    return std::move(out.Data());
}

// The order of the checks decides which reason the player sees, and the later ones rely on the
// earlier for their bounds.
DecodedReplay DecodeReplay(const std::vector<std::uint8_t>& bytes) {
    // Part files have a magic word of their own and would be refused below as no replay.
    if (IsRecordingPart(bytes)) return DecodeRecordingPart(bytes);
    const std::size_t size = bytes.size();
    if (size == 0) return Refuse(ReplayProblem::kTruncated, "the replay is empty");
    // Compares only the bytes there are, so a file cut off inside the magic word is called
    // truncated rather than not a replay.
    const std::size_t magicSeen = std::min(size, kMagicBytes);
    if (std::memcmp(bytes.data(), kReplayMagic, magicSeen) != 0) {
        return Refuse(ReplayProblem::kNotAReplay, "not a Trishot replay (wrong magic word)");
    }
    auto truncated = [&] {
        return Refuse(ReplayProblem::kTruncated,
                      "the replay is truncated: it has only " + std::to_string(size) + " bytes");
    };
    if (size < kMagicBytes + 2) return truncated();
    ByteReader preamble(bytes.data() + kMagicBytes, size - kMagicBytes);
    // Read before the length, so that a file of an unknown version is reported as such and the
    // rest of its layout is not interpreted.
    const std::uint16_t version = preamble.U16();
    if (version < kReplayFormatVersion || version > kPracticeReplayFormatVersion) {
        return Refuse(
            ReplayProblem::kUnknownFormat,
            "unknown replay format version " + std::to_string(version) +
                (version > kPracticeReplayFormatVersion ? " (made by a newer Trishot)" : "") +
                "; this Trishot reads versions " + std::to_string(kReplayFormatVersion) + " to " +
                std::to_string(kPracticeReplayFormatVersion));
    }
    if (size < kPreambleBytes) return truncated();
    const std::uint64_t length = preamble.U64();
    // With this minimum, and the size equal to the length after the next two tests, the offsets
    // for the checksum and the header reader stay inside the file.
    if (length < kPreambleBytes + kCrcBytes) return Damaged("its length field is wrong");
    if (size < length) {
        return Refuse(ReplayProblem::kTruncated, "the replay is truncated: it has " +
                                                     std::to_string(size) + " of its " +
                                                     std::to_string(length) + " bytes");
    }
    if (size > length) {
        return Damaged(std::to_string(size - length) + " stray bytes follow its end");
    }
    ByteReader tail(bytes.data() + size - kCrcBytes, kCrcBytes);
    if (tail.U32() != Crc32(bytes.data(), size - kCrcBytes)) {
        return Damaged("its checksum does not match its contents");
    }

    Journal journal;
    JournalHeader& h = journal.header;
    // Ends just before the checksum, so once the header is read, what remains is exactly the
    // packed body.
    ByteReader in(bytes.data() + kPreambleBytes, size - kPreambleBytes - kCrcBytes);
    h.gameVersion = in.String(kMaxVersionText);
    h.seed = in.U32();
    const std::uint8_t mode = in.U8();
    if (in.Ok() && mode > static_cast<std::uint8_t>(RecordedMode::kHeadless)) {
        in.Fail("its mode is unknown");
    }
    h.mode = static_cast<RecordedMode>(mode);
    h.refreshHz = in.U32();
    h.iterations = in.U64();
    h.startedAt = static_cast<std::int64_t>(in.U64());
    h.final.score = in.SignedVarint();
    h.final.lives = ReadInt32(in);
    h.final.state = ReadInt32(in);
    h.bestScore = in.SignedVarint();
    // The plain format has no such byte, and cutShort keeps its default of false.
    if (version >= kCutReplayFormatVersion) {
        const std::uint8_t ending = in.U8();
        if (in.Ok() && ending > 1) in.Fail("its ending is unknown");
        h.cutShort = ending == 1;
    }
    if (version == kPracticeReplayFormatVersion) {
        ReadPracticeFields(in, h);
        if (in.Ok() && h.takeoverAt > h.iterations)
            in.Fail("its takeover lies after its last iteration");
    }
    const std::uint64_t rawSize = in.Varint();
    const std::uint64_t packedSize = in.Varint();
    // Being equal to the bytes left keeps `packedSize` small enough that the product after it
    // cannot overflow. 100 packed bytes may claim at most 103200 unpacked ones.
    if (in.Ok() && (rawSize > kMaxBodyBytes || packedSize != in.Remaining() ||
                    rawSize > packedSize * kMostDeflateExpands)) {
        in.Fail("its body's length is wrong");
    }
    // Comes before the buffer is set aside, because after a failed read the sizes mean nothing.
    if (!in.Ok()) return Damaged(in.Problem());

    std::vector<std::uint8_t> body(static_cast<std::size_t>(rawSize));
    uLongf unpacked = body.size();
    const std::uint8_t* packed = bytes.data() + size - kCrcBytes - packedSize;
    // uncompress sets `unpacked` to what it wrote. A body shorter than claimed is refused too, as
    // the buffer's tail would otherwise be decoded as zeros.
    if (uncompress(body.data(), &unpacked, packed, static_cast<uLong>(packedSize)) != Z_OK ||
        unpacked != body.size()) {
        return Damaged("its body cannot be unpacked");
    }
    ByteReader bodyIn(body.data(), body.size());
    DecodeBody(bodyIn, journal);
    if (!bodyIn.Ok()) return Damaged(bodyIn.Problem());

    DecodedReplay result;
    result.journal = std::move(journal);
    return result;
}

DecodedReplay LoadReplay(const std::string& path, const std::string& gameVersion) {
    std::ifstream in(Utf8Path(path), std::ios::binary);
    if (!in) {
        return Refuse(ReplayProblem::kUnreadable,
                      std::string("cannot open the replay: ") + std::strerror(errno));
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return Refuse(ReplayProblem::kUnreadable, "cannot read the replay");
    DecodedReplay decoded = DecodeReplay(bytes);
    // Checked after decoding, so a damaged file is reported as damaged whatever version it names.
    // The texts must match exactly, and journals recovered from part files pass through here too.
    if (decoded.journal && decoded.journal->header.gameVersion != gameVersion) {
        return Refuse(ReplayProblem::kOtherGame, "the replay was made by Trishot " +
                                                     decoded.journal->header.gameVersion +
                                                     "; this is Trishot " + gameVersion +
                                                     ", which plays only its own replays");
    }
    return decoded;
}

// The file is encoded completely in memory before the path is touched; a failed write returns
// false with its reason in `error`.
bool SaveReplay(const std::string& path, const Journal& journal, std::string& error) {
    const std::vector<std::uint8_t> bytes = EncodeReplay(journal);
    return WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}
