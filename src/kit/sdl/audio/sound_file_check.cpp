#include "kit/sdl/audio/sound_file_check.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

namespace {

constexpr std::size_t kId3v1Size = 128;

// Layer III bit rates in kbit/s by index, for MPEG 1 and for MPEG 2 and 2.5.
constexpr std::array<int, 16> kMpeg1Kbps = {0,   32,  40,  48,  56,  64,  80,  96,
                                            112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::array<int, 16> kMpeg2Kbps = {0,  8,  16, 24,  32,  40,  48,  56,
                                            64, 80, 96, 112, 128, 144, 160, 0};
// Sample rates by index, for MPEG 1, 2 and 2.5.
constexpr std::array<std::array<int, 3>, 3> kRates = {
    {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}}};

// Bytes of the layer III frame whose header starts at `h`; 0 when it is not one.
std::size_t FrameLength(const unsigned char* h) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return 0;
    const int version = (h[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = (h[1] >> 1) & 3;    // 1: III
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    const int padding = (h[2] >> 1) & 1;
    if (version == 1 || layer != 1 || rateIndex == 3) return 0;
    const bool mpeg1 = version == 3;
    const int kbps = (mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[static_cast<std::size_t>(bitrateIndex)];
    if (kbps == 0) return 0;  // free format or invalid: not walked
    const int rate =
        kRates[mpeg1 ? 0 : (version == 2 ? 1 : 2)][static_cast<std::size_t>(rateIndex)];
    return static_cast<std::size_t>((mpeg1 ? 144 : 72) * kbps * 1000 / rate + padding);
}

// The stream's length in bytes that an Info (or Xing) frame at `frame`
// records; 0 when there is none. The tag follows the header and side info.
std::size_t InfoStreamBytes(const unsigned char* frame, std::size_t size) {
    const bool mpeg1 = ((frame[1] >> 3) & 3) == 3;
    const bool mono = (frame[3] >> 6) == 3;
    const std::size_t tag = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    if (size < tag + 16) return 0;
    const unsigned char* t = frame + tag;
    const bool named = (t[0] == 'I' && t[1] == 'n' && t[2] == 'f' && t[3] == 'o') ||
                       (t[0] == 'X' && t[1] == 'i' && t[2] == 'n' && t[3] == 'g');
    if (!named || (t[7] & 2) == 0) return 0;  // no byte count
    const unsigned char* b = t + 8 + ((t[7] & 1) != 0 ? 4 : 0);
    return (static_cast<std::size_t>(b[0]) << 24) | (static_cast<std::size_t>(b[1]) << 16) |
           (static_cast<std::size_t>(b[2]) << 8) | b[3];
}

}  // namespace

bool Mp3IsCutShort(const unsigned char* data, std::size_t size) {
    std::size_t at = 0;
    if (size >= 10 && data[0] == 'I' && data[1] == 'D' && data[2] == '3') {
        // ID3v2: a syncsafe size after a ten-byte header.
        at = 10 + ((static_cast<std::size_t>(data[6] & 0x7F) << 21) |
                   (static_cast<std::size_t>(data[7] & 0x7F) << 14) |
                   (static_cast<std::size_t>(data[8] & 0x7F) << 7) | (data[9] & 0x7F));
        if (at >= size) return false;
    }
    std::size_t end = size;
    if (end - at >= kId3v1Size && data[end - kId3v1Size] == 'T' &&
        data[end - kId3v1Size + 1] == 'A' && data[end - kId3v1Size + 2] == 'G') {
        end -= kId3v1Size;
    }
    if (end - at < 4 || FrameLength(data + at) == 0) return false;  // not a stream we walk
    if (const std::size_t bytes = InfoStreamBytes(data + at, end - at); bytes != 0) {
        return end - at < bytes;  // the encoder's own count of the stream
    }
    while (end - at >= 4) {
        const std::size_t length = FrameLength(data + at);
        if (length == 0) return false;  // something else follows: the decoder judges
        if (length > end - at) return true;
        at += length;
    }
    return at != end;  // a few bytes of a header left over
}

bool SoundFileIsCutShort(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 4) return false;
    in.seekg(0);
    // Only an MP3 is walked; anything else is left to its decoder unread.
    std::array<unsigned char, 4> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    const bool id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
    if (!id3 && FrameLength(head.data()) == 0) return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::copy(head.begin(), head.end(), bytes.begin());
    in.read(reinterpret_cast<char*>(bytes.data() + head.size()),
            static_cast<std::streamsize>(bytes.size() - head.size()));
    bytes.resize(head.size() + static_cast<std::size_t>(in.gcount()));
    return Mp3IsCutShort(bytes.data(), bytes.size());
}
