// The kit the theatre stands between the replaying kit and the real one: it
// lets a watched replay be run again from its beginning, and skipped through,
// without the real kit seeing it.
//
// - Loads, fonts and random numbers go through tapes (answer_tape.h): a
//   second run gets the same handles and numbers, and nothing is read again.
// - While seeking nothing is drawn, presented, pumped or heard; while a fast
//   speed skips a frame, nothing is drawn or presented. The music the game
//   starts and stops is followed all along, so it can be put right after a seek.
// - The kit is started and finished once, however many runs the game makes.
#pragma once

#include <cstdint>
#include <functional>

#include "app/theatre/answer_tape.h"
#include "kit/journal/forwarding_kit.h"

class TheatreKit : public ForwardingKit {
  public:
    enum class Mode {
        kShow,      // every call reaches the real kit
        kSkipDraw,  // a fast speed's unseen frame: no drawing, presenting or pumping
        kSeek,      // on the way to a target: no drawing, presenting, pumping, sound or boxes
    };

    explicit TheatreKit(KitBackend& real) : ForwardingKit(real) {}

    void SetMode(Mode mode) { mode_ = mode; }
    Mode CurrentMode() const { return mode_; }
    // How many times a shown frame is presented (slow motion); at least 1.
    void SetPresentsPerFrame(int presents) { presents_ = presents < 1 ? 1 : presents; }
    // The game ends its run to start again: the real kit is not finished.
    void SetRestarting(bool restarting) { restarting_ = restarting; }
    // The game starts again from the beginning.
    void Rewind();

    // The theatre's own use of the real kit, whatever the mode.
    int PumpReal() { return Inner().ProcessMessage(); }
    bool EscapeHeld() { return Inner().IsKeyPressed(kKeyEscape) != 0; }
    // Shows the last presented frame again (paced as any flip).
    void PresentAgain() { Inner().FlipScreen(); }
    // The looping sound the game last started and has not stopped (-1: none),
    // the iteration it started in, and the one the real kit is playing.
    int Music() const { return music_; }
    std::uint64_t MusicSince() const { return musicSince_; }
    int MusicHeard() const { return heard_; }
    void StopHeardMusic();
    void MusicNowHeard(int sound) { heard_ = sound; }

    // In place of the real kit's ProcessMessage (the theatre's keys and hold).
    std::function<int()> processMessage;

    int InitializeKit() override;
    int FinalizeKit() override;
    int ProcessMessage() override;
    int ClearScreen() override;
    int FlipScreen() override;
    int GetRandom(int max) override;
    int IsKeyPressed(int code) override;
    int LoadImageFile(const char* path) override;
    int LoadImageStrip(const char* path, int count, int columns, int rows, int cellW, int cellH,
                       int* handles) override;
    int CutImage(int x, int y, int w, int h, int image) override;
    int DrawImage(int x, int y, int image, int transparent) override;
    int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent,
                         int mirror) override;
    int CreateFontToHandle(const char* name, int size, int thickness, int type, int charset,
                           int edge, int italic, int slot, int id) override;
    int DrawTextWithFont(int x, int y, const char* text, KitColor colour, int font,
                         KitColor edgeColour, int vertical) override;
    int PrintDebugText(const char* text) override;
    int LoadSoundFile(const char* path, int copies) override;
    int PlaySoundHandle(int sound, int type, int fromStart) override;
    int StopSoundHandle(int sound) override;
    int ShowMessageBox(const char* caption, const char* text) override;

  private:
    bool Drawing() const { return mode_ == Mode::kShow; }
    int OneAnswer(const std::string& question, const std::function<int()>& ask);

    Mode mode_ = Mode::kShow;
    int presents_ = 1;
    bool restarting_ = false;
    bool started_ = false;
    int startResult_ = 0;
    AnswerTape loads_;
    RandomTape random_;
    std::size_t debugLines_ = 0;  // PrintDebugText calls the real kit has had
    std::size_t debugAsked_ = 0;  // in this run
    int music_ = -1;
    std::uint64_t musicSince_ = 0;
    int heard_ = -1;
};
