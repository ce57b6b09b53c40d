// At a window run's start: the part files that runs which died left in the
// replay folder are finished into cut replays, so the run a bug report needs
// is not lost. A part file a live run still writes (a second copy of the
// game) is left alone.
#pragma once

#include <ostream>
#include <string>

// Finishes each part file in `folder` into "..._cut.tsreplay" (everything up to
// its last whole chunk) and removes it; one line on `log` for each. A part
// with no whole chunk of answers is removed (it holds nothing to play); one
// whose replay cannot be written stays for the next start.
void FinishCutRecordings(const std::string& folder, std::ostream& log);
