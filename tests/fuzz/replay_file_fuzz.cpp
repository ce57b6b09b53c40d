// libFuzzer target: any bytes as a replay file. The first byte picks how much of
// the envelope the fuzzer must get right, so it reaches every layer:
//   0: the bytes are the whole file, as read from disk;
//   1: the bytes are the file with its length field and checksum set right,
//      so the header fields and the packed body are read;
//   2: the bytes are a journal body, packed into a correct file, so the body's
//      own fields are read;
//   3: the bytes follow a recording part file's preamble and start chunk, so
//      its chunk frames are read;
//   4: the bytes are chunk payloads (each a length byte, then that many bytes),
//      framed with right lengths and checksums after a right start, so the
//      answers in chunks and the rules joining them are read.
// A file either decodes or is refused with a reason; what decodes writes back
// to the same journal. A part file torn by one more byte never gives more
// whole chunks.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kit/journal/recording_part.h"
#include "kit/journal/replay_file.h"

namespace {

constexpr std::size_t kLengthAt = sizeof kReplayMagic + 2;
constexpr std::size_t kLengthBytes = 8;
constexpr std::size_t kCrcBytes = 4;

// The fuzzer's bytes, then a checksum, with the length field telling the truth.
std::vector<std::uint8_t> WithRightEnvelope(std::vector<std::uint8_t> bytes) {
    if (bytes.size() < kLengthAt + kLengthBytes) return bytes;
    const std::uint64_t length = bytes.size() + kCrcBytes;
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        bytes[kLengthAt + i] = static_cast<std::uint8_t>(length >> (8 * i));
    const auto crc =
        static_cast<std::uint32_t>(crc32_z(crc32(0L, Z_NULL, 0), bytes.data(), bytes.size()));
    for (std::size_t i = 0; i < kCrcBytes; ++i)
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return bytes;
}

std::uint32_t Crc(const std::vector<std::uint8_t>& bytes) {
    return static_cast<std::uint32_t>(crc32_z(crc32(0L, Z_NULL, 0), bytes.data(), bytes.size()));
}

void PutU32(std::vector<std::uint8_t>& to, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) to.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> FramedChunks(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> part = EncodePartStart(JournalHeader{.gameVersion = "fuzz"});
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = std::min<std::size_t>(bytes[at], bytes.size() - at - 1);
        std::vector<std::uint8_t> summed;
        PutU32(summed, static_cast<std::uint32_t>(length));
        summed.insert(summed.end(), bytes.begin() + at + 1, bytes.begin() + at + 1 + length);
        PutU32(part, static_cast<std::uint32_t>(length));
        PutU32(part, Crc(summed));
        part.insert(part.end(), summed.begin() + 4, summed.end());
        at += 1 + length;
    }
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    switch (data[0] % 5) {
        case 1:
            bytes = WithRightEnvelope(std::move(bytes));
            break;
        case 2:
            bytes = PackReplay(JournalHeader{.gameVersion = "fuzz"}, bytes);
            break;
        case 3: {
            std::vector<std::uint8_t> part = EncodePartStart(JournalHeader{.gameVersion = "fuzz"});
            part.insert(part.end(), bytes.begin(), bytes.end());
            bytes = std::move(part);
            break;
        }
        case 4:
            bytes = FramedChunks(bytes);
            break;
        default:
            break;
    }
    if (IsRecordingPart(bytes)) {
        const RecoveredPart whole = RecoverPart(bytes);
        const std::vector<std::uint8_t> torn(bytes.begin(), bytes.end() - 1);
        if (RecoverPart(torn).chunks > whole.chunks) std::abort();
        if (whole.journal.has_value() != (whole.chunks > 0)) std::abort();
        if (whole.journal && !whole.journal->header.cutShort) std::abort();
    }
    const DecodedReplay decoded = DecodeReplay(bytes);
    if (decoded.journal.has_value() == decoded.error.has_value()) std::abort();
    if (decoded.error) {
        if (decoded.error->message.empty()) std::abort();
        return 0;
    }
    const DecodedReplay again = DecodeReplay(EncodeReplay(*decoded.journal));
    if (!again.journal || !(*again.journal == *decoded.journal)) std::abort();
    return 0;
}
