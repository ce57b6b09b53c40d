// The bounds a verifier process puts on itself. Linux only.
#pragma once

#include <cstdint>
#include <string>

// The address-space limit, for the whole process; false with the reason.
bool LimitAddressSpace(std::uint64_t bytes, std::string& error);
// From now on at most `seconds` more of CPU time, then SIGXCPU ends the process.
bool LimitCpuFromNow(int seconds, std::string& error);
// No new file descriptor: no file can be opened or created, no socket made.
// What the process already holds (its pipes, its log) keeps working; a size
// limit on files would also stop it writing its log when that is a file.
bool LockDownFiles(std::string& error);
