/*
 * Answers the kit's calls from plain fields that a test sets beforehand, and keeps what was asked
 * for the test to read afterwards. FlipScreen drives it all: it advances the flip count and the
 * clock, and the count decides when the window closes and what the pad and Escape scripts return.
 * Image handles lead back to a path and a rectangle, so a draw can be traced to its file although
 * no file is read. RecordingKitScope installs such a kit for its lifetime and resets the frame
 * globals before and after.
 */
#include "support/recording_kit.h"

#include <algorithm>

#include "frame/frame_clock.h"

RecordingKit::RecordingKit() = default;

RecordingKit::~RecordingKit() {
    // Another kit may have been installed since; only this one's own pointer would be left
    // dangling.
    if (InstalledKit() == this) InstallKit(nullptr);
}

// Forgets calls, not state: handles, flip count, time, brightness, messages and debug text stay,
// so images loaded earlier can still be drawn and traced.
void RecordingKit::ClearRecords() {
    draws.clear();
    texts.clear();
    sounds.clear();
    log.clear();
    randomCalls.clear();
}

// Cut images and strip cells carry their source's path, so their draws count too; a draw with an
// unknown handle is left out.
std::vector<RecordingKit::Draw> RecordingKit::DrawsOf(const std::string& path) const {
    std::vector<Draw> out;
    for (const Draw& d : draws) {
        auto it = images.find(d.image);
        if (it != images.end() && it->second.path == path) out.push_back(d);
    }
    return out;
}

// Finds only calls that write to the log; GetTimeMs, GetRandom and IsKeyPressed, for example, do
// not.
int RecordingKit::Calls(const std::string& name) const {
    return static_cast<int>(std::count(log.begin(), log.end(), name));
}

int RecordingKit::MakeImage(const std::string& path, int w, int h) {
    int handle = nextImage++;
    // The two -1 say that the image was not cut from another and is not a strip cell.
    images[handle] = Image{path, 0, 0, w, h, -1, -1};
    return handle;
}

int RecordingKit::ChangeWindowMode(int) {
    log.push_back("ChangeWindowMode");
    return 0;
}

int RecordingKit::InitializeKit() {
    log.push_back("InitializeKit");
    if (failInitialize) return -1;
    initialized = true;
    return 0;
}

int RecordingKit::FinalizeKit() {
    log.push_back("FinalizeKit");
    finalized = true;
    return 0;
}

int RecordingKit::ProcessMessage() {
    log.push_back("ProcessMessage");
    // A negative closeAtFlip means no closing; with 3, every call from the third flip on returns
    // -1.
    if (closeAtFlip >= 0 && static_cast<long>(flips) >= closeAtFlip) return -1;
    return 0;
}

int RecordingKit::SetDrawTarget(int) {
    log.push_back("SetDrawTarget");
    return 0;
}

int RecordingKit::ClearScreen() {
    log.push_back("ClearScreen");
    return 0;
}

int RecordingKit::FlipScreen() {
    log.push_back("FlipScreen");
    ++flips;
    // Within this class time moves only here, so a loop that polls the clock without flipping
    // would not end.
    nowMs += msPerFlip;
    return 0;
}

int RecordingKit::GetTimeMs() {
    return nowMs;
}

int RecordingKit::GetRandom(int max) {
    randomCalls.push_back(max);
    if (randomValues.empty()) return randomDefault;
    // Queued values go out first, in order and not limited to max; after them comes the default.
    int value = randomValues.front();
    randomValues.pop_front();
    return value;
}

int RecordingKit::IsKeyPressed(int code) {
    if (code != kKeyEscape) return 0;
    if (escapeScript) return escapeScript(flips) ? 1 : 0;
    return escape ? 1 : 0;
}

int RecordingKit::GetPadInput(int) {
    log.push_back("GetPadInput");
    if (padScript) return padScript(flips);
    return pad;
}

int RecordingKit::LoadImageFile(const char* path) {
    log.push_back("LoadImageFile");
    if (failingPaths.count(path)) {
        lastFailure = path;
        return -1;
    }
    return MakeImage(path, 640, 480);
}

int RecordingKit::LoadImageStrip(const char* path, int count, int columns, int, int cellW,
                                 int cellH, int* handles) {
    log.push_back("LoadImageStrip");
    if (failingPaths.count(path)) {
        lastFailure = path;
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        int handle = nextImage++;
        // Cells run row by row: with 4 columns of 32 x 48, cell 5 starts at (32, 48).
        images[handle] =
            Image{path, (i % columns) * cellW, (i / columns) * cellH, cellW, cellH, -1, i};
        handles[i] = handle;
    }
    return 0;
}

int RecordingKit::CutImage(int x, int y, int w, int h, int image) {
    log.push_back("CutImage");
    auto it = images.find(image);
    if (it == images.end()) return -1;
    int handle = nextImage++;
    // Offsets add up, so a cut of a cut is still in file coordinates: (32, 48) cut at (4, 8) gives
    // (36, 56).
    images[handle] = Image{it->second.path, it->second.x + x, it->second.y + y, w, h, image, -1};
    return handle;
}

int RecordingKit::DrawImage(int x, int y, int image, int transparent) {
    log.push_back("DrawImage");
    // Brightness and flip count are stored as they are now, so later changes do not alter this
    // record.
    draws.push_back(
        Draw{x, y, image, transparent != 0, false, 1.0, 0.0, brightR, brightG, brightB, flips});
    return 0;
}

int RecordingKit::DrawImageRotated(int x, int y, double scale, double angle, int image,
                                   int transparent, int) {
    log.push_back("DrawImageRotated");
    draws.push_back(
        Draw{x, y, image, transparent != 0, true, scale, angle, brightR, brightG, brightB, flips});
    return 0;
}

int RecordingKit::SetDrawBrightness(int r, int g, int b) {
    log.push_back("SetDrawBrightness");
    brightR = std::clamp(r, 0, 255);
    brightG = std::clamp(g, 0, 255);
    brightB = std::clamp(b, 0, 255);
    return 0;
}

KitColor RecordingKit::MakeColor(int r, int g, int b) {
    // Packs 0xRRGGBB: (255, 128, 0) gives 0xFF8000.
    return (static_cast<KitColor>(r) << 16) | (static_cast<KitColor>(g) << 8) |
           static_cast<KitColor>(b);
}

int RecordingKit::CreateFontToHandle(const char*, int, int, int, int, int, int, int, int) {
    log.push_back("CreateFontToHandle");
    return nextFont++;
}

int RecordingKit::GetTextWidthWithFont(const char*, int bytes, int, int) {
    // Counts bytes, not characters, so a two-byte character is twice as wide.
    return bytes * textWidthPerByte;
}

int RecordingKit::DrawTextWithFont(int x, int y, const char* text, KitColor colour, int font,
                                   KitColor, int) {
    log.push_back("DrawTextWithFont");
    texts.push_back(Text{x, y, text, colour, font});
    return 0;
}

int RecordingKit::PrintDebugText(const char* text) {
    log.push_back("PrintDebugText");
    debugText.emplace_back(text);
    return 0;
}

int RecordingKit::LoadSoundFile(const char* path, int copies) {
    log.push_back("LoadSoundFile");
    if (failingPaths.count(path)) {
        lastFailure = path;
        return -1;
    }
    int handle = nextSound++;
    soundPaths[handle] = path;
    soundCopies[handle] = copies;
    return handle;
}

int RecordingKit::PlaySoundHandle(int sound, int type, int) {
    log.push_back("PlaySoundHandle");
    sounds.push_back(SoundCall{sound, type, false});
    return 0;
}

int RecordingKit::StopSoundHandle(int sound) {
    log.push_back("StopSoundHandle");
    sounds.push_back(SoundCall{sound, 0, true});
    return 0;
}

int RecordingKit::ShowMessageBox(const char* caption, const char* text) {
    log.push_back("ShowMessageBox");
    messages.push_back(std::string(caption) + "|" + text);
    return 0;
}

const char* RecordingKit::LastLoadFailure() {
    // The pointer is good until the next failed load; a successful load does not clear the text.
    return lastFailure.c_str();
}

RecordingKitScope::RecordingKitScope() {
    ResetFrameGlobals();
    InstallKit(&kit);
}

RecordingKitScope::~RecordingKitScope() {
    // Uninstalls while the kit still exists, as the member is destroyed after this body.
    InstallKit(nullptr);
    ResetFrameGlobals();
}
