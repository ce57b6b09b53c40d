// libFuzzer target: any bytes as a replay file. The first byte picks how much of
// the envelope the fuzzer must get right, so it reaches every layer:
//   0: the bytes are the whole file, as read from disk;
//   1: the bytes are the file with its length field and checksum set right,
//      so the header fields and the packed body are read;
//   2: the bytes are a journal body, packed into a correct file, so the body's
//      own fields are read.
// A file either decodes or is refused with a reason; what decodes writes back
// to the same journal.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    switch (data[0] % 3) {
        case 1:
            bytes = WithRightEnvelope(std::move(bytes));
            break;
        case 2:
            bytes = PackReplay(JournalHeader{.gameVersion = "fuzz"}, bytes);
            break;
        default:
            break;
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
