#include "kit/sys/parent_console.h"

#include <windows.h>

#include <cstdio>

namespace {

bool Unset(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

}  // namespace

void AttachParentConsole() {
    // A pipe or a file given by the caller stays where it is.
    const bool noOut = Unset(STD_OUTPUT_HANDLE);
    const bool noErr = Unset(STD_ERROR_HANDLE);
    if (!noOut && !noErr) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // double-clicked: no console
    if (noOut && std::freopen("CONOUT$", "w", stdout) != nullptr)
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (noErr && std::freopen("CONOUT$", "w", stderr) != nullptr)
        std::setvbuf(stderr, nullptr, _IONBF, 0);
}
