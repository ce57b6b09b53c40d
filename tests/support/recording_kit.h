// A kit double for logic tests: a deterministic clock, a scripted pad and
// random numbers, fake image and sound handles, and a log of every draw and
// sound call.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/kit.h"

class RecordingKit : public KitBackend {
  public:
    struct Image {
        std::string path;                // file it came from
        int x = 0, y = 0, w = 0, h = 0;  // region of that file
        int parent = -1;                 // handle it was cut from, or -1
        int cell = -1;                   // strip cell index, or -1
    };
    struct Draw {
        int x = 0, y = 0;
        int image = -1;
        bool transparent = false;
        bool rotated = false;
        double scale = 1.0;
        double angle = 0.0;
        int r = 255, g = 255, b = 255;  // brightness in effect
        std::uint32_t frame = 0;        // flips done before this draw
    };
    struct Text {
        int x = 0, y = 0;
        std::string text;
        KitColor colour = 0;
        int font = -1;
    };
    struct SoundCall {
        int sound = -1;
        int type = 0;  // 1 once, 3 loop; 0 for a stop
        bool stop = false;
    };

    RecordingKit();
    ~RecordingKit() override;  // uninstalls itself if installed

    // --- scripting ---
    // Milliseconds the clock advances per FlipScreen (default 16).
    int msPerFlip = 16;
    // Current clock reading; tests may set it directly.
    int nowMs = 0;
    // Pad bits returned by GetPadInput; padScript (by flip count) wins if set.
    int pad = 0;
    std::function<int(std::uint32_t flips)> padScript;
    // Escape held (IsKeyPressed(1)).
    bool escape = false;
    std::function<bool(std::uint32_t flips)> escapeScript;
    // ProcessMessage returns -1 from this flip count on (-1: never).
    long closeAtFlip = -1;
    // Values GetRandom returns, in order; once empty it returns randomDefault.
    std::deque<int> randomValues;
    int randomDefault = 0;
    // Arguments of every GetRandom call, in order.
    std::vector<int> randomCalls;
    // Paths whose loads fail (images and sounds).
    std::set<std::string> failingPaths;
    // InitializeKit fails.
    bool failInitialize = false;
    // Width GetTextWidthWithFont reports per byte of text.
    int textWidthPerByte = 10;

    // --- records ---
    std::vector<Draw> draws;
    std::vector<Text> texts;
    std::vector<SoundCall> sounds;
    std::vector<std::string> debugText;  // each PrintDebugText call
    std::vector<std::string> log;        // every call, in order, by name
    std::vector<std::string> messages;   // ShowMessageBox texts
    std::map<int, Image> images;
    std::map<int, std::string> soundPaths;
    std::map<int, int> soundCopies;  // copies asked for, by sound handle
    std::uint32_t flips = 0;
    bool initialized = false;
    bool finalized = false;

    void ClearRecords();  // draws, texts, sounds, log, randomCalls
    // Draws of images cut from / loaded from `path`.
    std::vector<Draw> DrawsOf(const std::string& path) const;
    // Count of log entries with this name.
    int Calls(const std::string& name) const;
    // Creates an image handle as if loaded from `path` (w by h).
    int MakeImage(const std::string& path, int w = 32, int h = 32);

    // KitBackend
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

  private:
    int nextImage = 0;
    int nextSound = 0;
    int nextFont = 0;
    int brightR = 255, brightG = 255, brightB = 255;
    std::string lastFailure;
};

// Installs a fresh RecordingKit and resets the frame globals; for fixtures.
class RecordingKitScope {
  public:
    RecordingKitScope();
    ~RecordingKitScope();
    RecordingKit kit;
};
