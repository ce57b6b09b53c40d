/*
 * Decides from the decoded file whether a run may be played, testing damage first, then version,
 * then length; the first failing test gives the refusal.
 */
#include "scores/verify/run_limits.h"

#include "kit/journal/replay_file.h"

Admission AdmitRun(const std::vector<std::uint8_t>& file, const std::string& boardVersion) {
    Admission admission;
    DecodedReplay decoded = DecodeReplay(file);
    if (decoded.error) {
        admission.refusal = "the file is damaged: " + decoded.error->message;
        return admission;
    }
    // The journal is dereferenced only after a decoding error has been ruled out.
    const JournalHeader& header = decoded.journal->header;
    if (header.gameVersion != boardVersion) {
        admission.refusal =
            "made with version " + header.gameVersion + "; this board plays " + boardVersion;
        return admission;
    }
    // Exactly 432000 iterations still pass; 432001 are refused.
    if (header.iterations > kMaxRunIterations) {
        admission.refusal = "over the limits: " + std::to_string(header.iterations) +
                            " iterations, more than the " + std::to_string(kMaxRunIterations) +
                            " of two hours";
        return admission;
    }
    admission.journal = std::move(decoded.journal);
    return admission;
}
