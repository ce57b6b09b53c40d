/*
 * Turns a replay into a journal, applies the caller's change, and encodes the result.
 */
#include "replay_crafting.h"

#include "kit/journal/replay_file.h"

std::vector<std::uint8_t> Altered(const std::vector<std::uint8_t>& file,
                                  const std::function<void(Journal&)>& change) {
    // The input must decode: its journal is dereferenced at once.
    Journal journal = *DecodeReplay(file).journal;
    change(journal);
    return EncodeReplay(journal);
}
