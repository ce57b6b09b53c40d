#include "kit/sdl/text/font_files.h"

#if defined(_WIN32) || defined(__EMSCRIPTEN__)

#include <SDL.h>

#include <cstring>

namespace {

std::string ShippedFontsDir() {
    std::string dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
#ifdef _WIN32
    return dir + "fonts\\";
#else
    return dir + "fonts/";
#endif
}

}  // namespace

// Windows and a browser have no fontconfig and no DejaVu: the program brings its own faces.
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

// Neither ships a face with every script; their own message boxes draw the text.
std::string FindFontFileCovering(const std::string&) {
    return "";
}

// Nothing to look up ahead: the answers are names. (A browser build has no threads either.)
void FontLookupAhead::Start() {}

#else

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <tuple>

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

std::string LookUp(const char* family, bool bold, bool italic) {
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

}  // namespace

std::string FindFontFile(const char* family, bool bold, bool italic) {
    static std::mutex mutex;
    static std::map<std::tuple<std::string, bool, bool>, std::string> answers;
    const std::lock_guard<std::mutex> lock(mutex);
    const auto key = std::make_tuple(std::string(family != nullptr ? family : ""), bold, italic);
    const auto known = answers.find(key);
    if (known != answers.end()) return known->second;
    return answers[key] = LookUp(family, bold, italic);
}

std::string FindFontFileCovering(const std::string& utf8) {
    if (!StartFontconfig()) return "";
    FcCharSet* wanted = FcCharSetCreate();
    const auto* bytes = reinterpret_cast<const FcChar8*>(utf8.data());
    int left = static_cast<int>(utf8.size());
    while (left > 0) {
        FcChar32 c = 0;
        const int used = FcUtf8ToUcs4(bytes, &c, left);
        if (used <= 0) break;
        FcCharSetAddChar(wanted, c);
        bytes += used;
        left -= used;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans"));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    std::string found;
    FcResult result = FcResultNoMatch;
    // The best match may still lack glyphs (it is only the closest): check that it has them all.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr) {
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
            FcCharSetIsSubset(wanted, has) == FcTrue &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
            found = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    return found;
}

std::string FallbackFontFile() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

void FontLookupAhead::Start() {
    Wait();
    // The game's captions (the default face, bold), then the kit's debug text.
    thread_ = std::thread([] {
        FindFontFile(nullptr, true, false);
        FindFontFile("monospace", false, false);
    });
}

#endif

void FontLookupAhead::Wait() {
    if (thread_.joinable()) thread_.join();
}
