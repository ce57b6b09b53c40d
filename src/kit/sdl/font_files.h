// Finding font files: through fontconfig on Linux; on Windows, the DejaVu
// faces shipped in the fonts folder beside the program.
#pragma once

#include <string>

// The file for a family ("sans" for the default face, "monospace"); the
// fallback file when nothing better is found.
std::string FindFontFile(const char* family, bool bold, bool italic);

// DejaVu Sans: from fonts-dejavu-core on Linux, shipped beside the program on Windows.
std::string FallbackFontFile();
