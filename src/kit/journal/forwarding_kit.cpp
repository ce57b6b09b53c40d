/*
 * Hands each call to the inner kit with the same arguments and returns its answer unchanged.
 * Nothing is cached, counted or checked here, so the order of calls the inner kit sees is the
 * order in which they arrive. A derived kit overrides the calls it wants to answer itself, and the
 * rest still end up here. Anything added to one of these bodies would therefore affect every
 * derived kit that leaves that call alone.
 */
#include "kit/journal/forwarding_kit.h"

int ForwardingKit::ChangeWindowMode(int windowed) {
    return inner_.ChangeWindowMode(windowed);
}
int ForwardingKit::InitializeKit() {
    return inner_.InitializeKit();
}
int ForwardingKit::FinalizeKit() {
    return inner_.FinalizeKit();
}
// JournalPlayer replaces this but still asks the inner kit first, so the window's events are
// handled during a playback.
int ForwardingKit::ProcessMessage() {
    return inner_.ProcessMessage();
}
int ForwardingKit::SetDrawTarget(int target) {
    return inner_.SetDrawTarget(target);
}
int ForwardingKit::ClearScreen() {
    return inner_.ClearScreen();
}
int ForwardingKit::FlipScreen() {
    return inner_.FlipScreen();
}
// In a playback this is not reached: JournalPlayer answers from the recorded readings alone.
int ForwardingKit::GetTimeMs() {
    return inner_.GetTimeMs();
}
// JournalPlayer leaves this one alone, so random numbers in a playback come from the inner kit and
// not from the journal.
int ForwardingKit::GetRandom(int max) {
    return inner_.GetRandom(max);
}
int ForwardingKit::IsKeyPressed(int code) {
    return inner_.IsKeyPressed(code);
}
int ForwardingKit::GetPadInput(int type) {
    return inner_.GetPadInput(type);
}
int ForwardingKit::LoadImageFile(const char* path) {
    return inner_.LoadImageFile(path);
}
// `handles` goes on as the caller's own pointer, with no array in between.
int ForwardingKit::LoadImageStrip(const char* path, int count, int columns, int rows, int cellW,
                                  int cellH, int* handles) {
    return inner_.LoadImageStrip(path, count, columns, rows, cellW, cellH, handles);
}
int ForwardingKit::CutImage(int x, int y, int w, int h, int image) {
    return inner_.CutImage(x, y, w, h, image);
}
int ForwardingKit::DrawImage(int x, int y, int image, int transparent) {
    return inner_.DrawImage(x, y, image, transparent);
}
int ForwardingKit::DrawImageRotated(int x, int y, double scale, double angle, int image,
                                    int transparent, int mirror) {
    return inner_.DrawImageRotated(x, y, scale, angle, image, transparent, mirror);
}
int ForwardingKit::SetDrawBrightness(int r, int g, int b) {
    return inner_.SetDrawBrightness(r, g, b);
}
KitColor ForwardingKit::MakeColor(int r, int g, int b) {
    return inner_.MakeColor(r, g, b);
}
int ForwardingKit::CreateFontToHandle(const char* name, int size, int thickness, int type,
                                      int charset, int edge, int italic, int slot, int id) {
    return inner_.CreateFontToHandle(name, size, thickness, type, charset, edge, italic, slot, id);
}
int ForwardingKit::GetTextWidthWithFont(const char* text, int bytes, int font, int vertical) {
    return inner_.GetTextWidthWithFont(text, bytes, font, vertical);
}
int ForwardingKit::DrawTextWithFont(int x, int y, const char* text, KitColor colour, int font,
                                    KitColor edgeColour, int vertical) {
    return inner_.DrawTextWithFont(x, y, text, colour, font, edgeColour, vertical);
}
int ForwardingKit::PrintDebugText(const char* text) {
    return inner_.PrintDebugText(text);
}
int ForwardingKit::LoadSoundFile(const char* path, int copies) {
    return inner_.LoadSoundFile(path, copies);
}
int ForwardingKit::PlaySoundHandle(int sound, int type, int fromStart) {
    return inner_.PlaySoundHandle(sound, type, fromStart);
}
int ForwardingKit::StopSoundHandle(int sound) {
    return inner_.StopSoundHandle(sound);
}
int ForwardingKit::ShowMessageBox(const char* caption, const char* text) {
    return inner_.ShowMessageBox(caption, text);
}
// The pointer is the inner kit's own; no copy is made here, so it stays valid only as long as that
// kit keeps the text.
const char* ForwardingKit::LastLoadFailure() {
    return inner_.LastLoadFailure();
}
