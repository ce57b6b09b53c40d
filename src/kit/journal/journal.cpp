/*
 * Counts and checksums a run's answers and cuts a journal back to an earlier point. MarkOf turns
 * the journal's present totals into a mark; JournalPrefix later keeps that many answers of each
 * kind from the front. Marks count answers, not runs, so they stay valid while the journal only
 * grows.
 */
#include "kit/journal/journal.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>

std::uint64_t AnswerRuns::Total() const {
    std::uint64_t total = 0;
    for (const AnswerRun& run : runs) total += run.count;
    return total;
}

std::uint32_t StateFieldSum(const std::string& value) {
    uLong sum = crc32(0L, Z_NULL, 0);
    sum = crc32_z(sum, reinterpret_cast<const Bytef*>(value.data()), value.size());
    return static_cast<std::uint32_t>(sum);
}

JournalMark MarkOf(const Journal& journal, std::uint64_t iteration) {
    return {iteration, journal.clock.size(), journal.pad.Total(), journal.keys.Total(),
            journal.messages.Total()};
}

namespace {

// Cuts the last run taken when `count` ends inside it: of 5 x3, 7 x4, the first 5 answers are 5
// x3, 7 x2. A count above the total keeps everything.
AnswerRuns FirstAnswers(const AnswerRuns& all, std::uint64_t count) {
    AnswerRuns first;
    for (const AnswerRun& run : all.runs) {
        if (count == 0) break;
        const std::uint64_t taken = run.count < count ? run.count : count;
        first.runs.push_back({run.value, taken});
        count -= taken;
    }
    return first;
}

}  // namespace

Journal JournalPrefix(const Journal& journal, const JournalMark& mark) {
    Journal prefix;
    prefix.header = journal.header;
    // Only the iteration count changes; `final` and `bestScore` stay as copied.
    prefix.header.iterations = mark.iteration;
    prefix.clock.assign(journal.clock.begin(),
                        journal.clock.begin() + static_cast<std::ptrdiff_t>(
                                                    std::min(mark.clock, journal.clock.size())));
    prefix.pad = FirstAnswers(journal.pad, mark.pad);
    prefix.keys = FirstAnswers(journal.keys, mark.keys);
    prefix.messages = FirstAnswers(journal.messages, mark.messages);
    prefix.checkpointFields = journal.checkpointFields;
    for (const Checkpoint& checkpoint : journal.checkpoints) {
        if (checkpoint.iteration <= mark.iteration) prefix.checkpoints.push_back(checkpoint);
    }
    return prefix;
}
