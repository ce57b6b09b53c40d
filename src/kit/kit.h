// The game kit: every platform operation the game calls, as plain functions.
// Each one forwards to the backend the entry installed (the SDL kit in the
// program, a recording double in the tests), so game code never sees SDL.
#pragma once

#include <cstdint>

// Bits of GetPadInput(kPadKeyAndPad1).
inline constexpr int kPadDown = 0x01;
inline constexpr int kPadLeft = 0x02;
inline constexpr int kPadRight = 0x04;
inline constexpr int kPadUp = 0x08;
inline constexpr int kPadButton1 = 0x10;  // Z
inline constexpr int kPadButton2 = 0x20;  // X
inline constexpr int kPadButton3 = 0x40;  // C
inline constexpr int kPadKeyAndPad1 = 4097;

inline constexpr int kKeyEscape = 1;
inline constexpr int kDrawTargetBack = -2;
inline constexpr int kPlayOnce = 1;
inline constexpr int kPlayLoop = 3;

using KitColor = std::uint32_t;

// One implementation of the kit. Every operation has the meaning of the
// forwarding function of the same name below.
class KitBackend {
  public:
    virtual ~KitBackend() = default;

    virtual int ChangeWindowMode(int windowed) = 0;
    virtual int InitializeKit() = 0;
    virtual int FinalizeKit() = 0;
    virtual int ProcessMessage() = 0;
    virtual int SetDrawTarget(int target) = 0;
    virtual int ClearScreen() = 0;
    virtual int FlipScreen() = 0;
    virtual int GetTimeMs() = 0;
    virtual int GetRandom(int max) = 0;
    virtual int IsKeyPressed(int code) = 0;
    virtual int GetPadInput(int type) = 0;

    virtual int LoadImageFile(const char* path) = 0;
    virtual int LoadImageStrip(const char* path, int count, int columns, int rows, int cellW,
                               int cellH, int* handles) = 0;
    virtual int CutImage(int x, int y, int w, int h, int image) = 0;
    virtual int DrawImage(int x, int y, int image, int transparent) = 0;
    virtual int DrawImageRotated(int x, int y, double scale, double angle, int image,
                                 int transparent, int mirror) = 0;
    virtual int SetDrawBrightness(int r, int g, int b) = 0;

    virtual KitColor MakeColor(int r, int g, int b) = 0;
    virtual int CreateFontToHandle(const char* name, int size, int thickness, int type, int charset,
                                   int edge, int italic, int slot, int id) = 0;
    virtual int GetTextWidthWithFont(const char* text, int bytes, int font, int vertical) = 0;
    virtual int DrawTextWithFont(int x, int y, const char* text, KitColor colour, int font,
                                 KitColor edgeColour, int vertical) = 0;
    // Already formatted: the variadic front end does the printf part.
    virtual int PrintDebugText(const char* text) = 0;

    virtual int LoadSoundFile(const char* path, int copies) = 0;
    virtual int PlaySoundHandle(int sound, int type, int fromStart) = 0;
    virtual int StopSoundHandle(int sound) = 0;

    // Beyond the game's own operations: the start-up error message and which file failed.
    virtual int ShowMessageBox(const char* caption, const char* text) = 0;
    virtual const char* LastLoadFailure() = 0;
};

// Installs the backend every kit call goes to (nullptr uninstalls). Not owned.
void InstallKit(KitBackend* backend);
KitBackend* InstalledKit();

// The operations the game calls.
int ChangeWindowMode(int windowed);
// Opens the 640x480 screen; 0, or -1 when it cannot.
int InitializeKit();
// Closes everything and releases every handle; 0.
int FinalizeKit();
// Pumps events; 0, or -1 once the window was closed. Waits while inactive.
int ProcessMessage();
int SetDrawTarget(int target);
// Fills the back buffer black.
int ClearScreen();
// Waits for the display refresh, then shows the back buffer.
int FlipScreen();
// Milliseconds.
int GetTimeMs();
// Uniform 0..max inclusive.
int GetRandom(int max);
// 1 while the key is held; code 1 is Escape.
int IsKeyPressed(int code);
// Held keys and first pad as kPad* bits.
int GetPadInput(int type);

// PNG or BMP; handle or -1.
int LoadImageFile(const char* path);
// First `count` cells left to right, then top to bottom; 0 or -1.
int LoadImageStrip(const char* path, int count, int columns, int rows, int cellW, int cellH,
                   int* handles);
// That rectangle of `image`, clipped; shares its pixels; -1 for a bad image.
int CutImage(int x, int y, int w, int h, int image);
// Top-left at (x, y). transparent 1: black is skipped and alpha applied; 0: opaque.
int DrawImage(int x, int y, int image, int transparent);
// Centred on (x, y), turned `angle` radians clockwise on screen.
int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent,
                     int mirror);
// Tints every later draw per channel (clamped to 0..255).
int SetDrawBrightness(int r, int g, int b);

KitColor MakeColor(int r, int g, int b);
// name nullptr: default face; size in pixels; type 1 outlined, 0 plain; handle or -1.
int CreateFontToHandle(const char* name, int size, int thickness, int type, int charset, int edge,
                       int italic, int slot, int id);
int GetTextWidthWithFont(const char* text, int bytes, int font, int vertical);
int DrawTextWithFont(int x, int y, const char* text, KitColor colour, int font, KitColor edgeColour,
                     int vertical);
// printf-style; appended (no line break added) to a log drawn over every later frame.
int PrintDebugText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// WAV or MP3; up to `copies` (at most 10) play at once; handle or -1.
int LoadSoundFile(const char* path, int copies);
// type 1 once, 3 looping; each call restarts the next copy in turn.
int PlaySoundHandle(int sound, int type, int fromStart);
// Stops every copy; -1 is ignored.
int StopSoundHandle(int sound);

// A modal message with one OK button (the start-up file error); without a
// display the text goes to stderr instead.
int ShowMessageBox(const char* caption, const char* text);
// Path (as the game named it) of the last image or sound that failed to load; "" if none.
const char* LastLoadFailure();
