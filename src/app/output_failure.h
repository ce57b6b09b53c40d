// What the entry does when an output (state dump, screenshot) cannot be
// written: a clear reason, the run ended, and no partial file left behind.
#pragma once

#include <string>

// A closed pipe (`trishot --dump - | head -n 1`) or a file size limit then
// fails the write with a reason instead of ending the program by a signal.
void IgnoreOutputSignals();

// The reason the last system call failed, as text.
std::string SystemErrorText();

// Removes what was written at `path` when it is a regular file, so that a
// dump cut short never looks whole; pipes, devices and "-" are left alone.
// True when a file was removed.
bool DiscardPartialOutput(const std::string& path);
