// Pictures read straight through libpng: every kind of PNG gives the pixels
// SDL_image gives, decoded at once or checked first and decoded later, and a
// broken file fails at its load either way, exactly where SDL_image fails.
#include "kit/sdl/pictures/loaded_picture.h"

#if TRISHOT_HAVE_LIBPNG

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/sdl/pictures/images.h"
#include "kit_test_support.h"

namespace {

// Each test writes files into a temporary folder and reads them twice, through SDL_image as the
// reference and through LoadedPicture, and SamePixels compares the two. WriteKind turns a row of
// kKinds and the pattern from Sample into a real PNG by way of libpng. The broken files are made
// from one good PNG by editing its bytes: FindChunk gives the place and FixCrc repairs the
// checksum, so that a chosen check fails and not an earlier one. The fixture starts and stops
// SDL_image around each test, and the tests free every surface they are given.
struct Kind {
    const char* name;
    int colour;  // PNG_COLOR_TYPE_*
    int depth;
    bool interlaced;
    bool transparentColour;  // a tRNS chunk
};

// The broken-file test takes row 0 as its good file, so plain 8-bit RGB has to stay first. In the
// palette rows the last flag means an alpha for each palette entry, not a single transparent
// colour.
constexpr Kind kKinds[] = {
    {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false},
    {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
    {"rgb interlaced", PNG_COLOR_TYPE_RGB, 8, true, false},
    {"rgba interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
    {"rgb 16-bit", PNG_COLOR_TYPE_RGB, 16, false, false},
    {"rgb with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
    {"palette", PNG_COLOR_TYPE_PALETTE, 8, false, false},
    {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, false, true},
    {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false},
    {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, false, false},
    {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
};

// Counts the samples WriteKind puts in a row for each pixel. A palette pixel is one index and a
// grey pixel one sample, so both fall to the default.
int Channels(int colour) {
    switch (colour) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        default:
            return 1;
    }
}

// Sample c of pixel (x, y): a pattern with whole black pixels in it, so the
// black key is exercised on every kind.
unsigned Sample(const Kind& kind, int x, int y, int c) {
    // The largest sample the depth can hold: 15 for 4 bits, 255 for 8 and 65535 for 16.
    const unsigned max = (1u << kind.depth) - 1;
    // Pixels such as (0, 0), (5, 0) and (4, 1) get colour samples of 0 and, where there is an
    // alpha channel, full alpha. For a palette picture the 0 is an index, which is why WriteKind
    // makes entry 0 black.
    if ((x + y) % 5 == 0)
        return c == 3 || (kind.colour == PNG_COLOR_TYPE_GRAY_ALPHA && c == 1) ? max : 0;
    // The index stays below 16 because the palette written has 16 entries.
    if (kind.colour == PNG_COLOR_TYPE_PALETTE) return static_cast<unsigned>(x * 3 + y) % 16;
    // Pixel (9, 2), channel 0, gives 333 + 22 = 355, which wraps to 99 at 8 bits and 3 at 4 bits.
    // At 16 bits it stays 355, so the high byte is not always zero and a mix-up of the two bytes
    // would show.
    return static_cast<unsigned>(x * 37 + y * 11 + c * 53) % (max + 1);
}

// Writes the pattern as a PNG of `kind`; plain C between setjmp and the end.
bool WriteKind(const std::string& path, const Kind& kind, int w, int h) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Eight bytes a pixel has room for four 16-bit samples; the widest kind in the table needs
    // six. It is built before setjmp, so a jump back finds it alive and the return frees it.
    std::vector<png_byte> row(static_cast<size_t>(w) * 8);
    // libpng reports an error by jumping back here with a nonzero value. The file and both structs
    // are set before this point and not reassigned until the final clean-up, so they can still be
    // released after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, w, h, kind.depth, kind.colour,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    png_byte alphas[16];
    for (int i = 0; i < 16; ++i) {
        // Entry 3, for example, is (48, 207, 21) with an alpha of 51; the alphas run from 0 to 255
        // in steps of 17.
        palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 16),
                      static_cast<png_byte>(i * 7)};
        alphas[i] = static_cast<png_byte>(i * 17);
    }
    // The formula would make entry 0 pure green, and then the pattern's index 0 would not exercise
    // the black key.
    palette[0] = {0, 0, 0};
    if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, 16);
        if (kind.transparentColour) png_set_tRNS(png, info, alphas, 16, nullptr);
    } else if (kind.transparentColour) {
        // The transparent colour is copied from pixel (1, 0), which is (37, 90, 143), so at least
        // one pixel of the picture is sure to match it.
        png_color_16 key{};
        key.red = static_cast<png_uint_16>(Sample(kind, 1, 0, 0));
        key.green = static_cast<png_uint_16>(Sample(kind, 1, 0, 1));
        key.blue = static_cast<png_uint_16>(Sample(kind, 1, 0, 2));
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // The palette and transparency go out here, ahead of the pixels, so they must be set on info
    // before this call.
    png_write_info(png, info);
    // The rows below hold one byte a sample; this has libpng pack two 4-bit samples into each byte
    // of the file.
    if (kind.depth < 8) png_set_packing(png);
    // Gives 7 passes for an Adam7 picture and 1 otherwise. Every pass is fed all the full rows,
    // and libpng picks out the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    const int channels = Channels(kind.colour);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {
            png_bytep at = row.data();
            for (int x = 0; x < w; ++x) {
                for (int c = 0; c < channels; ++c) {
                    const unsigned v = Sample(kind, x, y, c);
                    // PNG stores 16-bit samples high byte first: 355 is written as 0x01, 0x63.
                    if (kind.depth == 16) *at++ = static_cast<png_byte>(v >> 8);
                    *at++ = static_cast<png_byte>(v);
                }
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a write that fails only now also counts as a
    // failure.
    return std::fclose(out) == 0;
}

// SDL_image's reading of the file, made ARGB8888 and keyed: what the kit gave
// before it read PNG files itself.
SDL_Surface* ThroughSdlImage(const std::string& file) {
    // Null is a result here, not a test error: the broken-file test uses it to learn that
    // SDL_image refuses the file. The caller frees any surface returned.
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    KeyBlack(argb);
    return argb;
}

::testing::AssertionResult SamePixels(SDL_Surface* a, SDL_Surface* b) {
    // Two nulls count as the same, which is how the broken-file test checks that both readers fail
    // together. A test that needs a picture must assert that its reference is not null first.
    if (a == nullptr || b == nullptr) {
        return a == b ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure() << "one of them did not load";
    }
    // The loops below read 32-bit words, and equal words mean equal colours only when the formats
    // match.
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) {
        return ::testing::AssertionFailure() << "different sizes or formats";
    }
    // Rows are found by each surface's own pitch, so padding at a row's end may differ in size and
    // is not compared.
    for (int y = 0; y < a->h; ++y) {
        const auto* ra =
            reinterpret_cast<const Uint32*>(static_cast<Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb =
            reinterpret_cast<const Uint32*>(static_cast<Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            if (ra[x] != rb[x]) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): " << std::hex << ra[x] << " against "
                       << rb[x];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteVector(const std::string& path, const std::vector<unsigned char>& bytes) {
    WriteBytes(path, std::string(bytes.begin(), bytes.end()));
}

// The offset of the first chunk of `type`, or 0.
size_t FindChunk(const std::vector<unsigned char>& png, const char* type) {
    // The chunks start after the 8-byte signature, and each has 12 bytes around its data: length,
    // type and CRC. IHDR at 8 holds 13 bytes, so the next chunk is at 33. As no chunk can start at
    // 0, that value is free to mean "not found".
    for (size_t at = 8; at + 8 <= png.size();) {
        const size_t length =
            (size_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
        at += 12 + length;
    }
    return 0;
}

// The CRC covers the type and the data but not the length field, hence the start at chunk + 4 and
// the 4 extra bytes. It is stored high byte first, straight after the data. The whole chunk must
// lie inside the vector.
void FixCrc(std::vector<unsigned char>& png, size_t chunk) {
    const size_t length = (size_t{png[chunk]} << 24) | (png[chunk + 1] << 16) |
                          (png[chunk + 2] << 8) | png[chunk + 3];
    const uLong crc = crc32(0, &png[chunk + 4], static_cast<uInt>(length + 4));
    for (int i = 0; i < 4; ++i)
        png[chunk + 8 + length + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
}

class Pictures : public ::testing::Test {
  protected:
    // IMG_Init returns the formats that are ready; a failed assertion here keeps the test body
    // from running.
    void SetUp() override { ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0); }
    void TearDown() override { IMG_Quit(); }
    TempDir media;
};

TEST_F(Pictures, EveryKindOfPngGivesSdlImagesPixelsDecodedAtOnceOrPutOff) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::string file = media.File("picture.png");
        // A width of 37 is no multiple of 8, so the interlace passes are uneven and a row of 4-bit
        // grey ends in the middle of a byte.
        ASSERT_TRUE(WriteKind(file, kind, 37, 23));
        SDL_Surface* expected = ThroughSdlImage(file);
        ASSERT_NE(expected, nullptr) << IMG_GetError();

        LoadedPicture now = LoadedPicture::FromFile(file, false);
        ASSERT_TRUE(now);
        EXPECT_TRUE(now.Decoded());
        SDL_Surface* decoded = now.TakeArgb();
        EXPECT_TRUE(SamePixels(decoded, expected));

        // This load and the two before it must come before the file is emptied below, since all
        // three read it from the disk.
        LoadedPicture later = LoadedPicture::FromFile(file, true);
        ASSERT_TRUE(later);
        EXPECT_FALSE(later.Decoded());
        EXPECT_EQ(later.Width(), 37);
        EXPECT_EQ(later.Height(), 23);
        WriteBytes(file, "");  // decoding later reads nothing from the disk
        SDL_Surface* put_off = later.TakeArgb();
        EXPECT_TRUE(SamePixels(put_off, expected));
        EXPECT_FALSE(later) << "taking the pixels leaves the picture empty";

        SDL_FreeSurface(put_off);
        SDL_FreeSurface(decoded);
        SDL_FreeSurface(expected);
    }
}

TEST_F(Pictures, ABrokenFileFailsAtItsLoadInBothWaysWhereSdlImageFails) {
    const std::string good = media.File("good.png");
    ASSERT_TRUE(WriteKind(good, kKinds[0], 64, 48));
    const std::vector<unsigned char> bytes = ReadBytes(good);
    const size_t idat = FindChunk(bytes, "IDAT");
    const size_t iend = FindChunk(bytes, "IEND");
    ASSERT_NE(idat, 0u);
    ASSERT_NE(iend, 0u);

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool loads;
    };
    std::vector<Case> cases;
    cases.push_back({"cut to half", {bytes.begin(), bytes.begin() + bytes.size() / 2}, false});
    cases.push_back({"the signature only", {bytes.begin(), bytes.begin() + 8}, false});
    std::vector<unsigned char> flipped = bytes;
    // Skips the chunk's length and type, then changes a byte 20 into its data. The stored CRC is
    // left as it was, so it no longer matches.
    flipped[idat + 8 + 20] ^= 0x5A;
    cases.push_back({"a byte of the pixels changed (the chunk's CRC fails)", flipped, false});
    std::vector<unsigned char> bad_deflate = flipped;
    FixCrc(bad_deflate, idat);
    // A zlib header read as one 16-bit number must be a multiple of 31; 0x7800 is 30720, which
    // leaves 30. The CRC is computed again afterwards, so it is the inflating that fails.
    bad_deflate[idat + 8] = 0x78;
    bad_deflate[idat + 9] = 0x00;  // not a valid zlib header check
    FixCrc(bad_deflate, idat);
    cases.push_back(
        {"compressed pixels that do not inflate, under a right CRC", bad_deflate, false});
    std::vector<unsigned char> zero_width = bytes;
    // IHDR starts at 8, so its data starts at 16 with the four bytes of the width. The CRC is put
    // right so that the width itself is what gets refused.
    std::memset(&zero_width[16], 0, 4);
    FixCrc(zero_width, 8);
    cases.push_back({"a width of 0", zero_width, false});
    // The cut is at the start of the IEND chunk, so all the pixel data is still there and the
    // picture loads.
    cases.push_back({"no IEND after the pixels", {bytes.begin(), bytes.begin() + iend}, true});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = media.File("case.png");
        WriteVector(file, c.bytes);
        SDL_Surface* reference = ThroughSdlImage(file);
        EXPECT_EQ(reference != nullptr, c.loads) << "SDL_image";
        SDL_Surface* now = LoadKeyedArgb(file);
        EXPECT_TRUE(SamePixels(now, reference));
        LoadedPicture later = LoadedPicture::FromFile(file, true);
        // The failure must show before any pixels are asked for. Taking them from the empty
        // picture must then give null, to match the null reference.
        EXPECT_EQ(static_cast<bool>(later), c.loads);
        SDL_Surface* put_off = later.TakeArgb();
        EXPECT_TRUE(SamePixels(put_off, reference));
        // SDL_FreeSurface ignores null, so the cases that fail need no check of their own.
        SDL_FreeSurface(put_off);
        SDL_FreeSurface(now);
        SDL_FreeSurface(reference);
    }
}

TEST_F(Pictures, OtherFilesAreDecodedBySdlImageEvenWhenDecodingIsPutOff) {
    const std::string bmp = media.File("strip.bmp");
    WriteBmp(bmp, 12, 4, [](int x, int) { return x < 6 ? kRed : kOpaqueBlack; });
    // BMP bytes under a .png name: the picture must be recognised by its contents, not by its
    // extension.
    const std::string misnamed = media.File("really-a-bmp.png");
    WriteVector(misnamed, ReadBytes(bmp));
    for (const std::string& file : {bmp, misnamed}) {
        SCOPED_TRACE(file);
        SDL_Surface* reference = ThroughSdlImage(file);
        ASSERT_NE(reference, nullptr);
        LoadedPicture later = LoadedPicture::FromFile(file, true);
        ASSERT_TRUE(later);
        // Only PNG decoding can be put off, so asking for it with these files still gives a
        // decoded picture.
        EXPECT_TRUE(later.Decoded());
        SDL_Surface* argb = later.TakeArgb();
        EXPECT_TRUE(SamePixels(argb, reference));
        SDL_FreeSurface(argb);
        SDL_FreeSurface(reference);
    }
    WriteWav(media.File("sound.png"), 50);
    EXPECT_FALSE(LoadedPicture::FromFile(media.File("sound.png"), true));
    EXPECT_FALSE(LoadedPicture::FromFile(media.File("missing.png"), true));
    WriteBytes(media.File("empty.png"), "");
    EXPECT_FALSE(LoadedPicture::FromFile(media.File("empty.png"), false));
    EXPECT_FALSE(LoadedPicture::FromFile(media.File("empty.png"), true));
}

}  // namespace

#endif  // TRISHOT_HAVE_LIBPNG
