// A file written a piece at a time while a run goes on (a recording's part
// file): each piece is flushed to the disk before the next, and the writer
// holds a lock on it for as long as it is open, so another process can tell a
// live run's file from one a run that died left behind. The lock goes with
// the process, however it ends.
#pragma once

#include <string>
#include <string_view>

class PartFile {
  public:
    PartFile() = default;
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    ~PartFile() { Close(); }

    // Creates `path` (UTF-8), which must not exist yet, and locks it; false
    // with the system's reason in `error`.
    bool Create(const std::string& path, std::string& error);
    // Writes all of `bytes` at the end and flushes them to the disk.
    bool Append(std::string_view bytes, std::string& error);
    void Close();
    bool IsOpen() const;

  private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// Whether a live process holds `path` open as its PartFile.
bool PartFileInUse(const std::string& path);
