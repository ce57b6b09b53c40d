/*
 * Writes a sound as a mono 16-bit PCM WAV file: a 44-byte header, then the samples in order. The
 * header goes out first because its sizes follow from the sample count, so nothing is patched
 * afterwards.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "writers.h"

namespace mkmedia {

namespace {

// Low byte first, as WAV requires, whatever the byte order of the host.
void Put16(std::ofstream& out, std::uint16_t v) {
    char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

void WriteWav(const Sound& s, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + Utf8String(path));
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.samples.size() * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: 36 header bytes plus the data, so 3 samples give 42.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);                                  // plain PCM header
    Put16(out, 1);                                   // PCM
    Put16(out, 1);                                   // mono
    Put32(out, static_cast<std::uint32_t>(s.rate));  // samples per second
    // Bytes per second, at two bytes per mono sample.
    Put32(out, static_cast<std::uint32_t>(s.rate) * 2);
    Put16(out, 2);   // bytes per frame
    Put16(out, 16);  // bits per sample
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float v : s.samples) {
        // Clamping keeps loud samples from wrapping round; -1.0 becomes -32767, stored as 01 80.
        long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    if (!out) throw std::runtime_error("cannot write " + Utf8String(path));
}

}  // namespace mkmedia
