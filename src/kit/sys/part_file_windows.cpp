/*
 * Creates the file, locks its whole range, then appends in chunks and flushes before reporting
 * success. handle_ is null while closed; CreateFileW's own failure value, INVALID_HANDLE_VALUE, is
 * turned into an error before it could be stored there. PartFileInUse relies on the share mode
 * given in Create, not on the range lock.
 */
#include "kit/sys/part_file.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "kit/sys/utf8_path.h"

namespace {

std::string SystemError(DWORD code) {
    return "error " + std::to_string(code);
}

}  // namespace

bool PartFile::Create(const std::string& path, std::string& error) {
    Close();
    // Others may read it, but not write it or remove it while this run lives.
    HANDLE file = CreateFileW(Utf8Path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = SystemError(GetLastError());
        return false;
    }
    // The zeroed OVERLAPPED starts the range at offset 0, and the two MAXDWORD halves of the
    // length carry it far past the end of the still empty file, so bytes appended later are
    // covered too.
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                    MAXDWORD, &whole)) {
        error = SystemError(GetLastError());
        CloseHandle(file);
        return false;
    }
    handle_ = file;
    return true;
}

bool PartFile::Append(std::string_view bytes, std::string& error) {
    HANDLE file = static_cast<HANDLE>(handle_);
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit count, so a larger piece goes in steps of at most 1 GiB: 2.5
        // GiB takes three, of 1, 1 and 0.5.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            error = SystemError(GetLastError());
            return false;
        }
        bytes.remove_prefix(written);
    }
    if (!FlushFileBuffers(file)) {
        error = SystemError(GetLastError());
        return false;
    }
    return true;
}

void PartFile::Close() {
    if (handle_ == nullptr) return;
    CloseHandle(static_cast<HANDLE>(handle_));  // releases the lock
    handle_ = nullptr;
}

bool PartFile::IsOpen() const {
    return handle_ != nullptr;
}

bool PartFileInUse(const std::string& path) {
    // A live writer shares its file for reading only: opening it to write fails.
    HANDLE file = CreateFileW(Utf8Path(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A missing file gives a different error and so counts as not in use.
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}
