/*
 * Keeps a close-on-exec duplicate of descriptor 1, then points 1 at standard error.
 */
#include "kit/sys/server/protocol_output.h"

#include <fcntl.h>
#include <unistd.h>

std::FILE* DetachStandardOutput() {
    // Text already buffered must leave before descriptor 1 changes its target.
    std::fflush(stdout);
    const int answers = fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (answers < 0) return nullptr;
    if (dup2(2, 1) < 0) return nullptr;
    return fdopen(answers, "w");
}
