// Where the state dump goes: standard output, a file, or nowhere. Lines are
// buffered, except in lockstep, where each one must reach the reader before
// the game waits for the next control line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class DumpSink {
  public:
    DumpSink() = default;
    DumpSink(const DumpSink&) = delete;
    DumpSink& operator=(const DumpSink&) = delete;
    ~DumpSink();

    // "" writes nothing, "-" standard output; false when the file cannot be made.
    bool Open(const std::string& path);
    bool Enabled() const { return out_ != nullptr; }
    // Flush after every line from now on.
    void FlushEachLine() { flushEachLine_ = true; }
    // One line; the line break is added. false once the output refuses (a full
    // disk, a closed pipe), which may show only when the buffer is written.
    bool Write(std::string_view line);
    // Flushes and closes; false when any write failed.
    bool Finish();

  private:
    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
    bool flushEachLine_ = false;
};
