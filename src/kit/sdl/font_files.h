// Finding font files through fontconfig.
#pragma once

#include <string>

inline constexpr char kFallbackFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The file fontconfig picks for a family ("sans" for the default face);
// the DejaVu Sans file when fontconfig finds nothing.
std::string FindFontFile(const char* family, bool bold, bool italic);
