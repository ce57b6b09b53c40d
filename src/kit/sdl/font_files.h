// Finding font files through fontconfig.
#pragma once

#include <string>
#include <thread>

inline constexpr char kFallbackFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The file fontconfig picks for a family ("sans" for the default face);
// the DejaVu Sans file when fontconfig finds nothing.
std::string FindFontFile(const char* family, bool bold, bool italic);

// Looks the game's usual faces up on a thread of its own while the kit starts
// (fontconfig's first start reads its whole cache), so that the game's first
// fonts find them ready. FindFontFile remembers every answer for the run, so
// it answers exactly as it would have; it waits while a lookup is running.
class FontLookupAhead {
  public:
    FontLookupAhead() = default;
    FontLookupAhead(const FontLookupAhead&) = delete;
    FontLookupAhead& operator=(const FontLookupAhead&) = delete;
    ~FontLookupAhead() { Wait(); }

    void Start();
    void Wait();

  private:
    std::thread thread_;
};
