/*
 * Passes platform calls on to the backend currently installed, with arguments and results
 * unchanged. The one piece of state is a file-level pointer, read afresh on each call through
 * Kit(), so a backend swapped in by InstallKit serves the very next call. A backend has to be
 * installed before the first operation. PrintDebugText is the exception to plain forwarding: it
 * turns its format and arguments into finished text first.
 */
#include "kit/kit.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Borrowed: replacing or clearing it destroys nothing, so a backend must outlive the time it is
// installed.
KitBackend* installed = nullptr;

// Stops the program when no backend is set, so the forwarding functions need no null check or
// error value of their own.
KitBackend& Kit() {
    if (installed == nullptr) {
        std::fputs("trishot: a kit operation was called before a kit was installed\n", stderr);
        std::abort();
    }
    return *installed;
}

}  // namespace

void InstallKit(KitBackend* backend) {
    installed = backend;
}
// Unlike the operations, this may be called with nothing installed; it then returns nullptr.
KitBackend* InstalledKit() {
    return installed;
}

int ChangeWindowMode(int windowed) {
    return Kit().ChangeWindowMode(windowed);
}
int InitializeKit() {
    return Kit().InitializeKit();
}
int FinalizeKit() {
    return Kit().FinalizeKit();
}
int ProcessMessage() {
    return Kit().ProcessMessage();
}
int SetDrawTarget(int target) {
    return Kit().SetDrawTarget(target);
}
int ClearScreen() {
    return Kit().ClearScreen();
}
int FlipScreen() {
    return Kit().FlipScreen();
}
int GetTimeMs() {
    return Kit().GetTimeMs();
}
int GetRandom(int max) {
    return Kit().GetRandom(max);
}
int IsKeyPressed(int code) {
    return Kit().IsKeyPressed(code);
}
int GetPadInput(int type) {
    return Kit().GetPadInput(type);
}

int LoadImageFile(const char* path) {
    return Kit().LoadImageFile(path);
}
int LoadImageStrip(const char* path, int count, int columns, int rows, int cellW, int cellH,
                   int* handles) {
    return Kit().LoadImageStrip(path, count, columns, rows, cellW, cellH, handles);
}
int CutImage(int x, int y, int w, int h, int image) {
    return Kit().CutImage(x, y, w, h, image);
}
int DrawImage(int x, int y, int image, int transparent) {
    return Kit().DrawImage(x, y, image, transparent);
}
int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent,
                     int mirror) {
    return Kit().DrawImageRotated(x, y, scale, angle, image, transparent, mirror);
}
int SetDrawBrightness(int r, int g, int b) {
    return Kit().SetDrawBrightness(r, g, b);
}

KitColor MakeColor(int r, int g, int b) {
    return Kit().MakeColor(r, g, b);
}
int CreateFontToHandle(const char* name, int size, int thickness, int type, int charset, int edge,
                       int italic, int slot, int id) {
    return Kit().CreateFontToHandle(name, size, thickness, type, charset, edge, italic, slot, id);
}
int GetTextWidthWithFont(const char* text, int bytes, int font, int vertical) {
    return Kit().GetTextWidthWithFont(text, bytes, font, vertical);
}
int DrawTextWithFont(int x, int y, const char* text, KitColor colour, int font, KitColor edgeColour,
                     int vertical) {
    return Kit().DrawTextWithFont(x, y, text, colour, font, edgeColour, vertical);
}

int PrintDebugText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // vsnprintf uses up the list it is given, so the measuring pass runs on a copy and `args`
    // stays fresh for the writing pass.
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative size means formatting failed; the backend is not called, but `args` must still be
    // ended.
    if (size < 0) {
        va_end(args);
        return -1;
    }
    // The measured size leaves out the terminator: "hp %d" with 25 gives 5, and the second pass is
    // allowed 6 bytes.
    std::string text(static_cast<size_t>(size), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return Kit().PrintDebugText(text.c_str());
}

int LoadSoundFile(const char* path, int copies) {
    return Kit().LoadSoundFile(path, copies);
}
int PlaySoundHandle(int sound, int type, int fromStart) {
    return Kit().PlaySoundHandle(sound, type, fromStart);
}
int StopSoundHandle(int sound) {
    return Kit().StopSoundHandle(sound);
}
int ShowMessageBox(const char* caption, const char* text) {
    return Kit().ShowMessageBox(caption, text);
}
const char* LastLoadFailure() {
    return Kit().LastLoadFailure();
}
