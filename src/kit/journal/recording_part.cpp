/*
 * Writes a journal as a chain of checksummed chunks and rebuilds one from as many of them as are
 * whole. The start chunk must come first; each later chunk carries only new answers but running
 * totals. RecoverPart walks the chunks in file order, tests frame, checksum, contents and fit with
 * the journal so far, then merges. It stops at the first chunk that fails, because later ones
 * continue from it. Answers use the same body encoding as finished replays.
 */
#include "kit/journal/recording_part.h"

#include <zlib.h>

#include <cstring>
#include <limits>

#include "kit/journal/byte_codec.h"

namespace {

// The first byte of a chunk's payload, so the checksum covers it.
enum ChunkKind : std::uint8_t { kStartChunk = 0, kAnswersChunk = 1 };

constexpr std::size_t kMaxVersionText = 64;
// A chunk holds a second or two of answers; a larger claim is damage.
constexpr std::uint32_t kMaxChunkBytes = std::uint32_t{1} << 26;

std::uint32_t FrameSum(const std::uint8_t* data, std::size_t size) {
    return static_cast<std::uint32_t>(crc32_z(crc32(0L, Z_NULL, 0), data, size));
}

// The length, the checksum of the length's bytes and the payload, the payload.
std::vector<std::uint8_t> Framed(const std::vector<std::uint8_t>& payload) {
    ByteWriter out;
    out.U32(static_cast<std::uint32_t>(payload.size()));
    // Holds the checksum's place until the length before it, which is summed too, has been
    // written.
    out.U32(0);
    out.Bytes(payload);
    std::vector<std::uint8_t>& bytes = out.Data();
    // The sum skips its own four bytes but takes in the length, so a changed length is caught as
    // well as a changed payload. RecoverPart has to gather the same bytes in the same order.
    std::vector<std::uint8_t> summed(bytes.begin(), bytes.begin() + 4);
    summed.insert(summed.end(), payload.begin(), payload.end());
    const std::uint32_t sum = FrameSum(summed.data(), summed.size());
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
    // `bytes` is a reference into `out`, so a plain return would copy the vector.
    return std::move(bytes);
}

bool FitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

// Adds `more` after `to`, joining equal answers across the chunks' border as
// the recorder did; false when a count would overflow.
bool AppendRuns(AnswerRuns& to, const AnswerRuns& more) {
    for (const AnswerRun& run : more.runs) {
        if (!to.runs.empty() && to.runs.back().value == run.value) {
            // Compares with the room left instead of adding first, since an unsigned sum would
            // wrap unnoticed. On false, `to` may already hold some of the new runs; Merge
            // therefore works on a copy.
            if (run.count > std::numeric_limits<std::uint64_t>::max() - to.runs.back().count)
                return false;
            to.runs.back().count += run.count;
        } else {
            to.runs.push_back(run);
        }
    }
    return true;
}

// Why a chunk's answers cannot follow the journal so far ("" when they can).
std::string Misfit(const Journal& so, std::uint64_t before, const PartChunk& chunk) {
    // `iterations` counts from the run's start, not from the chunk's. With 600 before and 660 now,
    // the chunk must hold exactly 60 message answers, all of them 0.
    if (chunk.iterations <= before) return "its iterations do not advance";
    // Each iteration asks for messages once, and only a 0 lets it go on.
    std::uint64_t asked = 0;
    for (const AnswerRun& run : chunk.answers.messages.runs) {
        if (run.value != 0) return "an iteration before its end closed the window";
        // `asked` never passes the chunk's share, so this subtraction cannot wrap, nor can the
        // addition below.
        if (run.count > chunk.iterations - before - asked)
            return "it holds more iterations than it says";
        asked += run.count;
    }
    if (asked != chunk.iterations - before) return "it holds fewer iterations than it says";
    const std::vector<Checkpoint>& checkpoints = chunk.answers.checkpoints;
    if (checkpoints.empty()) return "";
    const std::vector<std::string>& names = chunk.answers.checkpointFields;
    if (names.empty()) return "its checkpoints have no fields";
    if (!so.checkpointFields.empty() && names != so.checkpointFields)
        return "its checkpoints' fields changed";
    // Comparing the first new checkpoint with the last kept one is enough: DecodeBody has already
    // refused a chunk whose own checkpoints do not strictly rise. For the same reason only the
    // last one is held against the chunk's end below.
    if (!so.checkpoints.empty() && checkpoints.front().iteration <= so.checkpoints.back().iteration)
        return "its checkpoints are out of order";
    if (checkpoints.back().iteration > chunk.iterations)
        return "a checkpoint lies after its last iteration";
    return "";
}

// Takes a chunk whole or not at all: the changes go into a copy that replaces `so` only once all
// counts have fitted.
bool Merge(Journal& so, const PartChunk& chunk) {
    Journal merged = so;
    // The readings can be appended as they are, because each chunk's clock steps start again from
    // zero and were turned back into full readings when decoded.
    merged.clock.insert(merged.clock.end(), chunk.answers.clock.begin(), chunk.answers.clock.end());
    if (!AppendRuns(merged.pad, chunk.answers.pad) ||
        !AppendRuns(merged.keys, chunk.answers.keys) ||
        !AppendRuns(merged.messages, chunk.answers.messages)) {
        return false;
    }
    if (!chunk.answers.checkpoints.empty()) {
        merged.checkpointFields = chunk.answers.checkpointFields;
        merged.checkpoints.insert(merged.checkpoints.end(), chunk.answers.checkpoints.begin(),
                                  chunk.answers.checkpoints.end());
    }
    // These are totals up to the chunk's end, so they replace the earlier ones rather than add to
    // them.
    merged.header.iterations = chunk.iterations;
    merged.header.final = chunk.summary;
    merged.header.bestScore = chunk.bestScore;
    so = std::move(merged);
    return true;
}

// Expects the kind byte to have been read already and follows the field order of EncodePartStart.
// No flag says whether practice fields follow; bytes left after the start time do.
bool ReadStart(ByteReader& in, JournalHeader& h) {
    h.gameVersion = in.String(kMaxVersionText);
    h.seed = in.U32();
    const std::uint8_t mode = in.U8();
    if (in.Ok() && mode > static_cast<std::uint8_t>(RecordedMode::kHeadless)) {
        in.Fail("its mode is unknown");
    }
    h.mode = static_cast<RecordedMode>(mode);
    h.refreshHz = in.U32();
    h.startedAt = static_cast<std::int64_t>(in.U64());
    // A practice run's start names its source too.
    if (in.Ok() && !in.AtEnd()) ReadPracticeFields(in, h);
    if (in.Ok() && !in.AtEnd()) in.Fail("its start has stray bytes");
    return in.Ok();
}

bool ReadAnswers(ByteReader& in, const std::uint8_t* payload, std::size_t size, PartChunk& chunk,
                 std::string& problem) {
    chunk.iterations = in.Varint();
    chunk.summary.score = in.SignedVarint();
    const std::int64_t lives = in.SignedVarint();
    const std::int64_t state = in.SignedVarint();
    chunk.bestScore = in.SignedVarint();
    // Both numbers are checked before they are narrowed, as a varint can hold more than the 32-bit
    // fields they go into.
    if (in.Ok() && (!FitsInt32(lives) || !FitsInt32(state))) in.Fail("a number is out of range");
    if (!in.Ok()) {
        problem = in.Problem();
        return false;
    }
    chunk.summary.lives = static_cast<std::int32_t>(lives);
    chunk.summary.state = static_cast<std::int32_t>(state);
    // Where the body starts: with 100 payload bytes and 90 remaining, 10 are used, the kind byte
    // among them. This has to follow the Ok() test, since a failed reader reports 0 remaining and
    // the body would seem empty.
    const std::size_t used = size - in.Remaining();
    return DecodeJournalBody(payload + used, size - used, chunk.answers, problem);
}

}  // namespace

// Leaves out iterations, final state and best score, which change as the run goes on; the answer
// chunks bring them.
std::vector<std::uint8_t> EncodePartStart(const JournalHeader& h) {
    ByteWriter payload;
    payload.U8(kStartChunk);
    payload.String(h.gameVersion);
    payload.U32(h.seed);
    payload.U8(static_cast<std::uint8_t>(h.mode));
    payload.U32(h.refreshHz);
    payload.U64(static_cast<std::uint64_t>(h.startedAt));
    if (h.practice) WritePracticeFields(payload, h);
    ByteWriter out;
    // Magic word and version stand outside the first frame, so a reader can refuse an unknown
    // format before it interprets a chunk length.
    for (char c : kPartMagic) out.U8(static_cast<std::uint8_t>(c));
    out.U16(kPartFormatVersion);
    out.Bytes(Framed(payload.Data()));
    return std::move(out.Data());
}

std::vector<std::uint8_t> EncodePartChunk(const PartChunk& chunk) {
    ByteWriter payload;
    payload.U8(kAnswersChunk);
    payload.Varint(chunk.iterations);
    payload.SignedVarint(chunk.summary.score);
    payload.SignedVarint(chunk.summary.lives);
    payload.SignedVarint(chunk.summary.state);
    payload.SignedVarint(chunk.bestScore);
    payload.Bytes(EncodeJournalBody(chunk.answers));
    return Framed(payload.Data());
}

// The size test comes first so that memcmp does not read past a short file.
bool IsRecordingPart(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= sizeof kPartMagic &&
           std::memcmp(bytes.data(), kPartMagic, sizeof kPartMagic) == 0;
}

// A journal and a reason can come back together: the reason then tells why reading ended after the
// chunks that were kept.
RecoveredPart RecoverPart(const std::vector<std::uint8_t>& bytes) {
    RecoveredPart result;
    if (!IsRecordingPart(bytes)) {
        result.stoppedBecause = "it is not a recording's part file";
        return result;
    }
    ByteReader preamble(bytes.data() + sizeof kPartMagic, bytes.size() - sizeof kPartMagic);
    const std::uint16_t version = preamble.U16();
    if (!preamble.Ok() || version != kPartFormatVersion) {
        result.stoppedBecause =
            preamble.Ok() ? "its part format version " + std::to_string(version) + " is unknown"
                          : "it ends in its preamble";
        return result;
    }
    Journal journal;
    bool started = false;
    std::size_t at = kPartPreambleBytes;
    while (at < bytes.size()) {
        // The start counts as chunk 0, so the first chunk of answers is named chunk 1.
        const std::string where = "chunk " + std::to_string(result.chunks + (started ? 1 : 0));
        if (bytes.size() - at < kChunkFrameBytes) {
            result.stoppedBecause = where + " is torn in its frame";
            break;
        }
        ByteReader frame(bytes.data() + at, kChunkFrameBytes);
        const std::uint32_t length = frame.U32();
        const std::uint32_t sum = frame.U32();
        // The length is not yet covered by a checked sum, so it is tested against the bytes left
        // before the payload is touched. Subtracting from the file size keeps a huge length from
        // overflowing an addition.
        if (length > kMaxChunkBytes || length > bytes.size() - at - kChunkFrameBytes) {
            result.stoppedBecause = where + " is torn";
            break;
        }
        std::vector<std::uint8_t> summed(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const std::uint8_t* payload = bytes.data() + at + kChunkFrameBytes;
        summed.insert(summed.end(), payload, payload + length);
        if (FrameSum(summed.data(), summed.size()) != sum) {
            result.stoppedBecause = where + " fails its checksum";
            break;
        }
        ByteReader in(payload, length);
        const std::uint8_t kind = in.U8();
        std::string problem;
        if (!started) {
            // An empty payload reads as kind 0, which is also the start's kind, but ReadStart
            // still refuses it because the reader has failed by then.
            started = kind == kStartChunk && ReadStart(in, journal.header);
            if (!started) {
                result.stoppedBecause = "its start is damaged";
                break;
            }
        } else {
            PartChunk chunk;
            if (kind != kAnswersChunk) {
                problem = "its kind is unknown";
            } else if (ReadAnswers(in, payload, length, chunk, problem)) {
                // The header's iteration count is 0 until Merge sets it, so the first chunk is
                // measured from the run's beginning.
                problem = Misfit(journal, journal.header.iterations, chunk);
                if (problem.empty() && !Merge(journal, chunk)) problem = "a count overflows";
            }
            if (!problem.empty()) {
                result.stoppedBecause = where + " is damaged: " + problem;
                break;
            }
            ++result.chunks;
        }
        // Reached only for an accepted chunk, so `at` stands at the beginning of a frame or at the
        // file's end.
        at += kChunkFrameBytes + length;
    }
    if (result.chunks == 0) {
        if (result.stoppedBecause.empty()) result.stoppedBecause = "it holds no answers yet";
        return result;
    }
    // Set even when the last chunk ends exactly at the file's end: being whole does not make the
    // run finished.
    journal.header.cutShort = true;
    result.journal = std::move(journal);
    return result;
}

// Once there is a journal, the reason for stopping is dropped; call RecoverPart directly where it
// matters.
DecodedReplay DecodeRecordingPart(const std::vector<std::uint8_t>& bytes) {
    RecoveredPart recovered = RecoverPart(bytes);
    DecodedReplay result;
    if (recovered.journal) {
        result.journal = std::move(recovered.journal);
    } else {
        result.error = ReplayError{
            ReplayProblem::kDamaged,
            "the recording's part file holds no whole chunk of a run: " + recovered.stoppedBecause};
    }
    return result;
}
