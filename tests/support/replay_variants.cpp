/*
 * Decodes the replay once, then re-encodes a single journal copy for each variant with a new start
 * time.
 */
#include "support/replay_variants.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "kit/journal/replay_file.h"

std::vector<std::vector<std::uint8_t>> ReplayVariants(const std::string& path, int count) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses stop this from parsing as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    DecodedReplay decoded = DecodeReplay(bytes);
    if (!decoded.journal) throw std::runtime_error(path + ": not a replay");
    Journal journal = *decoded.journal;
    std::vector<std::vector<std::uint8_t>> files;
    for (int i = 0; i < count; ++i) {
        // Offsets count from the decoded original, so a count of 3 gives +1, +2 and +3, never the
        // source's own time.
        journal.header.startedAt = decoded.journal->header.startedAt + 1 + i;
        files.push_back(EncodeReplay(journal));
    }
    return files;
}
