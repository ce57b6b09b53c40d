// Writing a file whole or not at all: the settings, screenshots and replays
// all go through here, so each has the same guarantee.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// Writes `bytes` as the file at `path` (UTF-8). A regular file, or none yet, is
// written as a temporary file beside it, flushed to the disk and renamed over
// it: a failure or a crash leaves the old file or the new one, never a part,
// and no temporary file. The new file keeps the old one's permissions. Through
// a symbolic link the link stays and the file it names is replaced. Anything
// else (a pipe, a device) is written in place, every write and the close
// checked. false with the system's reason (e.g. "No space left on device") in
// `error`.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// The file `path` names once its symbolic links are followed, even to a file
// not there yet; `path` itself when it is no link.
std::filesystem::path FileBehindLinks(const std::filesystem::path& path, std::error_code& ec);
