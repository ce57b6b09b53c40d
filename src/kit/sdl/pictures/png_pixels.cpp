/*
 * Reads PNG bytes through libpng, either to check them or to decode them into an ARGB8888 surface.
 * CheckPng and DecodePngArgb both set up a Reading with Begin, run their row function and then
 * destroy the read state, however the rows ended. A libpng error goes through OnError, which sets
 * SDL's error and jumps back to the row function's setjmp, giving Broken. What the row functions
 * allocate is stored in their callers' variables, so it can still be freed after such a jump.
 */
#include "kit/sdl/pictures/png_pixels.h"

#include <cstring>

#if TRISHOT_HAVE_LIBPNG
#include <png.h>

#include <csetjmp>
#endif

bool HasPngSignature(const std::vector<unsigned char>& bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size is tested first, so shorter input is never read past its end.
    return bytes.size() >= sizeof kSignature &&
           std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

#if TRISHOT_HAVE_LIBPNG

namespace {

// libpng reports errors by longjmp, so everything between png_create_read_struct
// and png_destroy_read_struct below is plain C: no object with a destructor
// lives across it. The read state is the bytes and how far they have been read.
struct MemoryReader {
    const unsigned char* data;
    size_t size;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // `at` never passes `size`, so the subtraction cannot wrap. With 10 bytes and `at` at 8, a
    // request for 4 exceeds the 2 left and fails before any copy.
    if (length > reader->size - reader->at) png_error(png, "the file ends early");
    std::memcpy(out, reader->data + reader->at, length);
    reader->at += length;
}

// libpng requires that its error handler does not return. SDL copies the message into its own
// buffer before the jump.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    SDL_SetError("PNG: %s", message);
    png_longjmp(png, 1);
}

// SDL_image's loader prints libpng's warnings; they change nothing here.
void OnWarning(png_structp, png_const_charp) {}

struct Reading {
    png_structp png = nullptr;
    png_infop info = nullptr;
    MemoryReader reader;
};

bool Begin(Reading& r, const std::vector<unsigned char>& bytes) {
    r.reader = {bytes.data(), bytes.size(), 0};
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (r.png == nullptr) {
        SDL_SetError("PNG: out of memory");
        return false;
    }
    r.info = png_create_info_struct(r.png);
    if (r.info == nullptr) {
        png_destroy_read_struct(&r.png, nullptr, nullptr);
        SDL_SetError("PNG: out of memory");
        return false;
    }
    // libpng keeps the address of r.reader, so the Reading must stay in place until the read state
    // is destroyed.
    png_set_read_fn(r.png, &r.reader, ReadFromMemory);
    return true;
}

// Every row of every pass through one row buffer. SDL_image stops after the
// last row too (no png_read_end), so the same files pass and fail.
PngOutcome CheckRows(Reading& r, int& w, int& h, png_bytep& row) {
    // An error in any libpng call below lands here a second time. Locals changed since then could
    // be lost, which is why `row` belongs to the caller.
    if (setjmp(png_jmpbuf(r.png))) return PngOutcome::Broken;
    png_read_info(r.png, r.info);
    const png_uint_32 width = png_get_image_width(r.png, r.info);
    const png_uint_32 height = png_get_image_height(r.png, r.info);
    // Seven passes for an interlaced picture, otherwise one. This must come before
    // png_read_update_info, which settles the row size used below.
    const int passes = png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    row = static_cast<png_bytep>(png_malloc(r.png, png_get_rowbytes(r.png, r.info)));
    for (int pass = 0; pass < passes; ++pass) {
        // libpng expects a call for every row in every pass, even rows the pass does not touch:
        // 100 interlaced rows take 700 calls.
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(r.png, row, nullptr);
    }
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return PngOutcome::Done;
}

PngOutcome DecodeRows(Reading& r, SDL_Surface*& argb, png_bytepp& rows) {
    if (setjmp(png_jmpbuf(r.png))) return PngOutcome::Broken;
    png_read_info(r.png, r.info);
    const int depth = png_get_bit_depth(r.png, r.info);
    const int colour = png_get_color_type(r.png, r.info);
    // Decided before any surface exists, so Unsupported leaves `argb` null.
    if (depth != 8 || (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGB_ALPHA) ||
        png_get_valid(r.png, r.info, PNG_INFO_tRNS)) {
        return PngOutcome::Unsupported;
    }
    // ARGB8888 is a 32-bit word: B, G, R, A in memory on a little-endian machine.
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        png_set_bgr(r.png);
        // The filler becomes an opaque alpha: red 10, green 20, blue 30 is stored as the bytes 30,
        // 20, 10, 255.
        if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
    } else if (colour == PNG_COLOR_TYPE_RGB) {
        png_set_filler(r.png, 0xFF, PNG_FILLER_BEFORE);
    } else {
        // Big-endian memory wants A, R, G, B, so the alpha moves from the end to the front.
        png_set_swap_alpha(r.png);
    }
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    const int w = static_cast<int>(png_get_image_width(r.png, r.info));
    const int h = static_cast<int>(png_get_image_height(r.png, r.info));
    argb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Takes the same way out as libpng's own errors, so the caller cleans up once.
    if (argb == nullptr) png_error(r.png, "out of memory");
    rows = static_cast<png_bytepp>(png_malloc(r.png, sizeof(png_bytep) * static_cast<size_t>(h)));
    // The rows point into the surface itself, stepped by its pitch, which may be wider than the
    // pixels.
    for (int y = 0; y < h; ++y) rows[y] = static_cast<png_bytep>(argb->pixels) + y * argb->pitch;
    png_read_image(r.png, rows);
    return PngOutcome::Done;
}

}  // namespace

PngOutcome CheckPng(const std::vector<unsigned char>& png, int& w, int& h) {
    Reading r;
    if (!Begin(r, png)) return PngOutcome::Broken;
    png_bytep row = nullptr;
    const PngOutcome outcome = CheckRows(r, w, h, row);
    // Freed while the read state still exists, since png_free needs it; a null `row` is ignored.
    png_free(r.png, row);
    png_destroy_read_struct(&r.png, &r.info, nullptr);
    return outcome;
}

PngOutcome DecodePngArgb(const std::vector<unsigned char>& png, SDL_Surface*& argb) {
    argb = nullptr;
    Reading r;
    if (!Begin(r, png)) return PngOutcome::Broken;
    png_bytepp rows = nullptr;
    const PngOutcome outcome = DecodeRows(r, argb, rows);
    png_free(r.png, rows);
    png_destroy_read_struct(&r.png, &r.info, nullptr);
    if (outcome != PngOutcome::Done) {
        // After an error partway the surface holds only some of the rows, so it is dropped rather
        // than returned.
        SDL_FreeSurface(argb);
        argb = nullptr;
    }
    return outcome;
}

#else

PngOutcome CheckPng(const std::vector<unsigned char>&, int&, int&) {
    return PngOutcome::Unsupported;
}

PngOutcome DecodePngArgb(const std::vector<unsigned char>&, SDL_Surface*& argb) {
    // Cleared here too, so `argb` is null after every outcome but Done.
    argb = nullptr;
    return PngOutcome::Unsupported;
}

#endif
