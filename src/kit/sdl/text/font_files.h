// Finding font files: through fontconfig on Linux; on Windows and in a browser, the DejaVu
// faces shipped in the fonts folder beside the program.
#pragma once

#include <string>
#include <thread>

// The file for a family ("sans" for the default face, "monospace"); the
// fallback file when nothing better is found.
std::string FindFontFile(const char* family, bool bold, bool italic);

// DejaVu Sans: from fonts-dejavu-core on Linux, shipped beside the program elsewhere.
std::string FallbackFontFile();

// A face whose glyphs cover every character of this UTF-8 text (fontconfig on
// Linux); "" when the machine has none. Windows and a browser answer "".
std::string FindFontFileCovering(const std::string& utf8);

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
