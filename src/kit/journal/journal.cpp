/*
 * Counts run-length coded answers and takes checksums of state fields with zlib.
 */
#include "kit/journal/journal.h"

#include <zlib.h>

std::uint64_t AnswerRuns::Total() const {
    std::uint64_t total = 0;
    for (const AnswerRun& run : runs) total += run.count;
    return total;
}

std::uint32_t StateFieldSum(const std::string& value) {
    // zlib's initial value; an empty text leaves it at 0.
    uLong sum = crc32(0L, Z_NULL, 0);
    sum = crc32_z(sum, reinterpret_cast<const Bytef*>(value.data()), value.size());
    return static_cast<std::uint32_t>(sum);
}
