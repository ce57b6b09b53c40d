#include "app/dump_sink.h"

#include "kit/sys/utf8_path.h"

namespace {

// A whole game's dump is megabytes; a large buffer saves most of the writes.
constexpr std::size_t kFileBufferBytes = 1 << 20;

}  // namespace

DumpSink::~DumpSink() {
    Finish();
}

bool DumpSink::Open(const std::string& path) {
    if (path.empty()) return true;
    if (path == "-") {
        out_ = stdout;
        return true;
    }
    // Binary: the same bytes on every system (no CR LF on Windows).
    out_ = Utf8Fopen(path, "wb");
    if (out_ == nullptr) return false;
    ownsFile_ = true;
    std::setvbuf(out_, nullptr, _IOFBF, kFileBufferBytes);
    return true;
}

bool DumpSink::Write(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
    if (flushEachLine_) std::fflush(out_);
    return std::ferror(out_) == 0;
}

bool DumpSink::Finish() {
    if (out_ == nullptr) return true;
    bool ok = std::fflush(out_) == 0 && std::ferror(out_) == 0;
    if (ownsFile_) ok = std::fclose(out_) == 0 && ok;
    out_ = nullptr;
    ownsFile_ = false;
    return ok;
}
