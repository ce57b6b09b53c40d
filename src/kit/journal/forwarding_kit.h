// A kit that passes every call on to another one: the base of the kits that
// stand between the game and the real backend and change only a few answers.
#pragma once

#include "kit/kit.h"

// Being a KitBackend itself, it can stand wherever a kit is expected, and several can be stacked,
// each one's inner kit being the next. A call newly added to KitBackend needs an override here as
// well, or it will not reach the inner kit.
class ForwardingKit : public KitBackend {
  public:
    // Explicit, so that a plain kit is not wrapped by accident where a ForwardingKit is expected.
    explicit ForwardingKit(KitBackend& inner) : inner_(inner) {}

    int ChangeWindowMode(int windowed) override;
    int InitializeKit() override;
    int FinalizeKit() override;
    int ProcessMessage() override;
    int SetDrawTarget(int target) override;
    int ClearScreen() override;
    int FlipScreen() override;
    int GetTimeMs() override;
    int GetRandom(int max) override;
    int IsKeyPressed(int code) override;
    int GetPadInput(int type) override;
    int LoadImageFile(const char* path) override;
    int LoadImageStrip(const char* path, int count, int columns, int rows, int cellW, int cellH,
                       int* handles) override;
    int CutImage(int x, int y, int w, int h, int image) override;
    int DrawImage(int x, int y, int image, int transparent) override;
    int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent,
                         int mirror) override;
    int SetDrawBrightness(int r, int g, int b) override;
    KitColor MakeColor(int r, int g, int b) override;
    int CreateFontToHandle(const char* name, int size, int thickness, int type, int charset,
                           int edge, int italic, int slot, int id) override;
    int GetTextWidthWithFont(const char* text, int bytes, int font, int vertical) override;
    int DrawTextWithFont(int x, int y, const char* text, KitColor colour, int font,
                         KitColor edgeColour, int vertical) override;
    int PrintDebugText(const char* text) override;
    int LoadSoundFile(const char* path, int copies) override;
    int PlaySoundHandle(int sound, int type, int fromStart) override;
    int StopSoundHandle(int sound) override;
    int ShowMessageBox(const char* caption, const char* text) override;
    const char* LastLoadFailure() override;

  protected:
    // For overrides that need the real answer as well as their own. Calling the same method on
    // themselves instead would recurse without end.
    KitBackend& Inner() { return inner_; }

  private:
    // Not owned: the inner kit must outlive this one. A reference cannot be rebound, so the target
    // is fixed for life.
    KitBackend& inner_;
};
