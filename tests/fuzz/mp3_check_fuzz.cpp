// libFuzzer target: any bytes as a sound file for the check that refuses an
// MP3 cut short. It reads headers and an Info frame from the file itself, so
// no length in them may take it outside the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/sdl/audio/sound_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly `size` bytes, so AddressSanitizer sees any read past them.
    const std::vector<unsigned char> bytes(data, data + size);
    (void)Mp3IsCutShort(bytes.data(), bytes.size());
    return 0;
}
