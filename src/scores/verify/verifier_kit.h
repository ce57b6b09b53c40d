// The kit a verifier plays every run through: the headless kit is started
// once and its media loaded once, however many runs the worker plays. Loads
// go through the theatre's answer tape, so every run after the first gets the
// same handles without reading a file; random numbers are drawn afresh from
// each run's seed, by the kit's own method; nothing is drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/theatre/answer_tape.h"
#include "kit/journal/forwarding_kit.h"
#include "kit/sdl/random.h"

class VerifierKit : public ForwardingKit {
  public:
    explicit VerifierKit(KitBackend& real) : ForwardingKit(real) {}

    // A new run from its beginning, with the replay's seed.
    void BeginRun(std::uint32_t seed);

    int InitializeKit() override;
    int FinalizeKit() override { return 0; }  // the worker keeps the kit for the next run
    int ClearScreen() override { return 0; }
    int FlipScreen() override { return 0; }
    int GetRandom(int max) override { return random_ ? random_->Next(max) : 0; }
    int LoadImageFile(const char* path) override;
    int LoadImageStrip(const char* path, int count, int columns, int rows, int cellW, int cellH,
                       int* handles) override;
    int CutImage(int x, int y, int w, int h, int image) override;
    int DrawImage(int, int, int, int) override { return 0; }
    int DrawImageRotated(int, int, double, double, int, int, int) override { return 0; }
    int CreateFontToHandle(const char* name, int size, int thickness, int type, int charset,
                           int edge, int italic, int slot, int id) override;
    int DrawTextWithFont(int, int, const char*, KitColor, int, KitColor, int) override { return 0; }
    int PrintDebugText(const char*) override { return 0; }
    int LoadSoundFile(const char* path, int copies) override;
    int PlaySoundHandle(int, int, int) override { return 0; }
    int StopSoundHandle(int) override { return 0; }

  private:
    int OneAnswer(std::string question, const std::function<int()>& ask);

    bool started_ = false;
    int startResult_ = 0;
    AnswerTape loads_;
    std::optional<KitRandom> random_;
};
