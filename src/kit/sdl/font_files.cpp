#include "kit/sdl/font_files.h"

#ifdef _WIN32

#include <SDL.h>

#include <cstring>

namespace {

std::string ShippedFontsDir() {
    std::string dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    return dir + "fonts\\";
}

}  // namespace

// Windows has no fontconfig and no DejaVu: the program brings its own faces.
// Italic is slanted by SDL_ttf, as on Linux where DejaVu Sans is upright.
std::string FindFontFile(const char* family, bool bold, bool) {
    if (family != nullptr && std::strcmp(family, "monospace") == 0) {
        return ShippedFontsDir() + "DejaVuSansMono.ttf";
    }
    return ShippedFontsDir() + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

std::string FallbackFontFile() {
    return ShippedFontsDir() + "DejaVuSans.ttf";
}

#else

#include <fontconfig/fontconfig.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// fontconfig 2.14 loses one block while parsing its configuration; it is
// not ours to free, so sanitizer builds do not report it.
bool StartFontconfig() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler notOurLeak;
#endif
    return FcInit() == FcTrue;
}

}  // namespace

std::string FindFontFile(const char* family, bool bold, bool italic) {
    std::string found;
    if (StartFontconfig()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family != nullptr ? family : "sans"));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                found = reinterpret_cast<const char*>(file);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    return found.empty() ? FallbackFontFile() : found;
}

std::string FallbackFontFile() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

#endif
