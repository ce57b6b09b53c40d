// A kit that does nothing and costs next to nothing, so a benchmark measures
// the game's own work per frame.
#pragma once

#include <cstdint>

#include "kit/kit.h"

// Answers kit calls with constants, so the time measured is the caller's. What state it has is
// small: a clock moved by FlipScreen, a counter that hands out handles, a random seed, and the pad
// value, which is public so that a benchmark can set the input. Nothing comes from outside, so two
// fresh instances given the same calls and pad values answer alike.
class NullKit : public KitBackend {
  public:
    int ChangeWindowMode(int) override { return 0; }
    int InitializeKit() override { return 0; }
    int FinalizeKit() override { return 0; }
    int ProcessMessage() override { return 0; }
    int SetDrawTarget(int) override { return 0; }
    int ClearScreen() override { return 0; }
    int FlipScreen() override {
        // Time passes by flips, not by the wall clock: 60 flips make 960 ms however long they
        // took.
        nowMs += 16;
        return 0;
    }
    int GetTimeMs() override { return nowMs; }
    int GetRandom(int max) override {
        // A small LCG: the game's choices vary from frame to frame, deterministically.
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat soonest, so eight are dropped. The result runs
        // from 0 to max inclusive: the first call with max 9 gives 3967065 % 10 = 5.
        return max <= 0 ? 0 : static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(max + 1));
    }
    int IsKeyPressed(int) override { return 0; }
    int GetPadInput(int) override { return pad; }
    int LoadImageFile(const char*) override { return next++; }
    int LoadImageStrip(const char*, int count, int, int, int, int, int* handles) override {
        // Shares the counter with single images and sounds, so no two loads get the same handle.
        for (int i = 0; i < count; ++i) handles[i] = next++;
        return 0;
    }
    int CutImage(int, int, int, int, int) override { return next++; }
    int DrawImage(int, int, int, int) override { return 0; }
    int DrawImageRotated(int, int, double, double, int, int, int) override { return 0; }
    int SetDrawBrightness(int, int, int) override { return 0; }
    KitColor MakeColor(int r, int g, int b) override {
        // Components are not masked, so each must be 0 to 255: (255, 128, 0) gives 0xFF8000.
        return static_cast<KitColor>((r << 16) | (g << 8) | b);
    }
    int CreateFontToHandle(const char*, int, int, int, int, int, int, int, int) override {
        return 0;
    }
    int GetTextWidthWithFont(const char*, int bytes, int, int) override { return bytes * 10; }
    int DrawTextWithFont(int, int, const char*, KitColor, int, KitColor, int) override { return 0; }
    int PrintDebugText(const char*) override { return 0; }
    int LoadSoundFile(const char*, int) override { return next++; }
    int PlaySoundHandle(int, int, int) override { return 0; }
    int StopSoundHandle(int) override { return 0; }
    int ShowMessageBox(const char*, const char*) override { return 0; }
    const char* LastLoadFailure() override { return ""; }

    int pad = 0;

  private:
    int nowMs = 0;
    int next = 0;
    std::uint32_t seed = 1;
};
