// mkmedia: paints and composes every picture and sound the game loads.
//
//   mkmedia --out DIR               write every file into DIR (created if needed)
//   mkmedia --contact-sheet FILE    draw every picture with its name on one PNG page
//   mkmedia --only A,B              with --contact-sheet: only pictures whose name holds A or B
//   mkmedia --timings               print how long each file took
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "contact_sheet.h"
#include "icons.h"
#include "media_table.h"
#include "writers.h"

namespace {

// An empty string means the option was not given. After a successful Parse, at least one of out
// and sheet is set.
struct Options {
    std::string out;
    std::string sheet;
    std::string only;
    bool timings = false;
};

void Usage(std::FILE* to) {
    std::fputs(
        "usage: mkmedia [--out DIR] [--contact-sheet FILE.png [--only TEXT]] [--timings]\n"
        "  --out DIR              write every media file the game loads into DIR\n"
        "  --contact-sheet FILE   draw every picture with its name on one page\n"
        "  --only A,B              put only pictures whose name contains A or B on the page\n"
        "  --timings              print the time spent on each file\n",
        to);
}

// Fills o from the arguments and prints the reason before returning false; main then adds the
// usage text. A repeated option keeps its last value.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. Otherwise the
        // value would be examined next as an option of its own.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "mkmedia: %s needs a value\n", a.c_str());
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (a == "--out") {
            if (!value(o.out)) return false;
        } else if (a == "--contact-sheet") {
            if (!value(o.sheet)) return false;
        } else if (a == "--only") {
            if (!value(o.only)) return false;
        } else if (a == "--timings") {
            o.timings = true;
        } else if (a == "--help" || a == "-h") {
            // Help was asked for, so it goes to stdout with exit code 0, and later arguments are
            // not looked at.
            Usage(stdout);
            std::exit(0);
        } else {
            std::fprintf(stderr, "mkmedia: unknown argument '%s'\n", a.c_str());
            return false;
        }
    }
    // --only and --timings merely adjust the other work, so neither is enough alone.
    if (o.out.empty() && o.sheet.empty()) {
        std::fputs("mkmedia: nothing to do: give --out DIR and/or --contact-sheet FILE\n", stderr);
        return false;
    }
    return true;
}

// True when name holds one of the comma-separated parts of filter (or filter is empty).
bool Selected(const std::string& filter, const std::string& name) {
    if (filter.empty()) return true;
    size_t start = 0;
    // Start may equal the length, as after a trailing comma, where the part is empty and skipped.
    // For "push,GAME" the parts are "push" and "GAME"; a filter of "," selects nothing. Matching
    // is case-sensitive.
    while (start <= filter.size()) {
        size_t end = filter.find(',', start);
        if (end == std::string::npos) end = filter.size();
        std::string part = filter.substr(start, end - start);
        if (!part.empty() && name.find(part) != std::string::npos) return true;
        start = end + 1;
    }
    return false;
}

// Measures laps: each Report prints the time since the previous one, or since construction, and
// restarts the clock. Output goes to stderr.
class Stopwatch {
  public:
    explicit Stopwatch(bool on) : on_(on), start_(std::chrono::steady_clock::now()) {}
    void Report(const std::string& what) {
        if (!on_) return;
        auto now = std::chrono::steady_clock::now();
        std::fprintf(stderr, "%8.1f ms  %s\n",
                     std::chrono::duration<double, std::milli>(now - start_).count(), what.c_str());
        start_ = now;
    }

  private:
    bool on_;
    std::chrono::steady_clock::time_point start_;
};

// Makes each picture at most once and uses it for both the folder and the contact sheet. Failures
// leave as exceptions for main to print.
void Run(const Options& o) {
    using namespace mkmedia;
    namespace fs = std::filesystem;
    fs::path dir = Utf8Path(o.out);
    if (!o.out.empty()) {
        // The error_code overload does not throw for a failed creation, so the message below can
        // name the folder. The is_directory test also catches a path that is not a folder.
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir))
            throw std::runtime_error("cannot create the folder " + o.out + ": " + ec.message());
    }
    // One Fonts object serves all the pictures and the sheet. It is destroyed when Run ends,
    // before main shuts SDL down.
    Fonts fonts;
    Stopwatch watch(o.timings);
    std::vector<NamedPicture> sheet;
    for (const ImageFile& f : ImageFiles()) {
        // --only narrows the sheet alone; with --out, each picture is still written. Without
        // --out, unselected pictures are skipped before the cost of painting them.
        bool toSheet = !o.sheet.empty() && Selected(o.only, f.name);
        if (o.out.empty() && !toSheet) continue;
        Canvas c = f.make(fonts);
        if (!o.out.empty()) {
            // Names in the table hold Japanese text, and a path built from a plain narrow string
            // would be read in the local code page on Windows, hence Utf8Path.
            fs::path path = dir / Utf8Path(f.name);
            if (f.format == Format::Bmp)
                WriteBmp(c, path);
            else
                WritePng(c, path);
        }
        watch.Report(f.name);
        // The canvas is moved away here, so this must stay after the writing above.
        if (toSheet) sheet.push_back({f.name + "  " + f.role, std::move(c)});
    }
    if (!o.out.empty()) {
        for (const SoundFile& f : SoundFiles()) {
            Sound s = f.make();
            fs::path path = dir / Utf8Path(f.name);
            if (f.format == Format::Mp3)
                WriteMp3(s, path);
            else
                WriteWav(s, path);
            watch.Report(f.name);
        }
        WriteIcons(dir);
        watch.Report("icons");
    }
    // This waits until the loop has gathered the pictures. If --only matched none, ContactSheet
    // receives an empty list.
    if (!o.sheet.empty()) {
        WritePng(ContactSheet(fonts, sheet), Utf8Path(o.sheet));
        watch.Report(o.sheet);
    }
}

}  // namespace

// Exit codes are 2 for bad arguments, 1 for a failure at start-up or during the work, and 0 for
// success.
int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        Usage(stderr);
        return 2;
    }
    // IMG_Init returns a mask of the formats that are ready, so the PNG bit itself is tested.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "mkmedia: cannot start SDL_image: %s\n", IMG_GetError());
        return 1;
    }
    int status = 0;
    // Catching here lets the shutdown calls below run after a failure too.
    try {
        Run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkmedia: %s\n", e.what());
        status = 1;
    }
    IMG_Quit();
    SDL_Quit();
    return status;
}
