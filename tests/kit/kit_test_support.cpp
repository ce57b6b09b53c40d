/*
 * Writes image and sound fixtures, starts a headless kit on a chosen renderer and reads its frames
 * back for the pixel tests. Fixtures start as a pixel function, a sine or raw samples, and end up
 * as files, which a test can place in the kit's temporary media folder. Frames come back the other
 * way: the kit saves a PNG there, which is loaded as 32-bit ARGB and wrapped in a Frame. The file
 * writers use fatal assertions, which end the writer but not the test that called it.
 */
#include "kit_test_support.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <lame/lame.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>

#include "kit/sys/utf8_path.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TRISHOT_LSAN 1
#endif

#ifdef TRISHOT_LSAN
namespace {
// Set once and never cleared, because the exit check runs after the GlDriverLeaksIgnored objects
// are gone.
bool glDriverLoaded = false;
}

// LeakSanitizer's exit check stops every thread to scan its stack, and its
// tracer has crashed doing so on the threads Mesa's rasteriser leaves running.
// A process that loaded the GL driver skips the exit check; the same tests on
// the software renderers still run it over the kit's own code.
extern "C" int __lsan_is_turned_off() {
    return glDriverLoaded ? 1 : 0;
}
#endif

GlDriverLeaksIgnored::GlDriverLeaksIgnored() {
#ifdef TRISHOT_LSAN
    glDriverLoaded = true;
    // LeakSanitizer counts these calls per thread, so the object must be destroyed on the thread
    // that made it.
    __lsan_disable();
#endif
}

GlDriverLeaksIgnored::~GlDriverLeaksIgnored() {
#ifdef TRISHOT_LSAN
    __lsan_enable();
#endif
}

TempDir::TempDir() {
    // create_directory is false when the name is taken: draw another.
    std::random_device entropy;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path dir = base / ("trishot-kit-" + std::to_string(entropy()));
        // With an error code the call does not throw, so an unwritable base folder also uses up
        // the attempts and ends in the exception below.
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec)) {
            path_ = Utf8String(dir);
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder in " + Utf8String(base));
}

TempDir::~TempDir() {
    std::error_code ec;
    // Errors are dropped: a destructor must not throw, and a leftover folder should not fail a
    // test.
    std::filesystem::remove_all(Utf8Path(path_), ec);
}

namespace {

// The caller owns the surface and must free it.
SDL_Surface* MakeSurface(int w, int h, const PixelFunction& pixel) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may exceed w * 4, so the row offset is added before the cast
        // to 32-bit pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
    }
    return surface;
}

std::vector<std::int16_t> Sine(int milliseconds, int rate) {
    // Multiplying before dividing keeps the fraction of a second: 50 ms at 22050 Hz gives 1102500
    // / 1000 = 1102 samples.
    std::vector<std::int16_t> samples(static_cast<size_t>(rate) * milliseconds / 1000);
    for (size_t i = 0; i < samples.size(); ++i) {
        // A 440 Hz tone with a peak of 8000, well inside the 16-bit range, so the cast cannot
        // overflow.
        samples[i] =
            static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * 440 * i / rate));
    }
    return samples;
}

// Lowest byte first whatever the host's byte order: 22050 is 0x5622, so four bytes come out as 22
// 56 00 00.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void WritePng(const std::string& path, int w, int h, const PixelFunction& pixel) {
    SDL_Surface* surface = MakeSurface(w, h, pixel);
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

void WriteBmp(const std::string& path, int w, int h, const PixelFunction& pixel) {
    SDL_Surface* argb = MakeSurface(w, h, pixel);
    // Dropping the alpha channel makes SDL_SaveBMP write 24 bits a pixel; from the ARGB surface it
    // would write 32.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_BGR24, 0);
    ASSERT_EQ(SDL_SaveBMP(rgb, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(argb);
}

void WriteWav(const std::string& path, int milliseconds) {
    constexpr int kRate = 22050;
    WriteWavSamples(path, kRate, Sine(milliseconds, kRate));
}

void WriteWavSamples(const std::string& path, int rate, const std::vector<std::int16_t>& samples) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 10 samples are 20 data bytes, so the field
    // holds 56 and the file is 64 bytes long.
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
    // one channel of two bytes.
    PutLe(out, static_cast<std::uint32_t>(rate) * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (std::int16_t s : samples) PutLe(out, static_cast<std::uint16_t>(s), 2);
    WriteBytes(path, out);
}

void WriteMp3(const std::string& path, int milliseconds) {
    constexpr int kRate = 44100;
    std::vector<std::int16_t> samples = Sine(milliseconds, kRate);
    lame_t encoder = lame_init();
    lame_set_in_samplerate(encoder, kRate);
    lame_set_num_channels(encoder, 1);
    lame_set_mode(encoder, MONO);
    lame_set_brate(encoder, 64);
    ASSERT_EQ(lame_init_params(encoder), 0);
    // LAME's worst case for encoding is 1.25 times the samples plus 7200 bytes; the second 7200
    // leaves room for the flush.
    std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200 + 7200);
    int size = lame_encode_buffer(encoder, samples.data(), samples.data(),
                                  static_cast<int>(samples.size()), buffer.data(),
                                  static_cast<int>(buffer.size()));
    ASSERT_GE(size, 0);
    // The encoder holds back its last frames until flushed. They go right after the bytes already
    // written, so the file is size + flushed bytes long.
    const int flushed =
        lame_encode_flush(encoder, buffer.data() + size, static_cast<int>(buffer.size()) - size);
    ASSERT_GE(flushed, 0);
    lame_close(encoder);
    WriteBytes(path, std::string(reinterpret_cast<char*>(buffer.data()), size + flushed));
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // Binary mode keeps Windows from turning newline bytes into two. The folder must already
    // exist.
    std::ofstream out(Utf8Path(path), std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::uint32_t Frame::At(int x, int y) const {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    // Alpha is masked off, so results compare with 0xRRGGBB values. The coordinates are not
    // checked and must lie inside the frame.
    return row[x] & 0xFFFFFFu;
}

namespace {

int TestOutputScale() {
    const char* text = std::getenv("TRISHOT_TEST_OUTPUT_SCALE");
    return text != nullptr && *text != '\0' ? std::atoi(text) : 1;
}

SDL_Surface* LoadArgb(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) throw std::runtime_error("cannot read the screenshot back");
    // Frame::At reads 32-bit pixels, so the image is converted whatever format the PNG loaded as.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

}  // namespace

const std::vector<KitRenderer>& KitRenderers() {
    static const std::vector<KitRenderer> renderers = {
        {"OffscreenSurface", nullptr},
        // What a window gets where GL is only a CPU rasteriser.
        {"SoftwareWindowSurface", "software"},
        // What a window gets on hardware.
        {"OpenGl", "opengl"},
        {"OpenGlEs2", "opengles2"},
    };
    return renderers;
}

std::string KitRendererName(const ::testing::TestParamInfo<KitRenderer>& info) {
    // GoogleTest accepts only letters, digits and underscores here, and each name must be unique,
    // which binds the names in the table above.
    return info.param.name;
}

HeadlessKit::HeadlessKit(SdlKitOptions options, const KitRenderer* renderer) {
    options.headless.on = true;
    options.mediaDirs = {media_.Path()};
    const bool window = renderer != nullptr && renderer->renderDriver != nullptr;
    // The presenter's scales are checked on the offscreen surface only.
    outputScale_ = window ? 1 : TestOutputScale();
    options.tests.outputScale = outputScale_;
    if (window) {
        options.tests.hiddenWindow = true;
        // The hint must be set before InitializeKit, and is reset after it so that later kits are
        // not tied to this driver.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer->renderDriver);
    }
    kit_ = CreateSdlKit(options);
    bool started = false;
    // The driver allocates on first draws too: for the kit's whole life. The
    // same tests on the other renderers check the kit's own allocations.
    if (window && std::string(renderer->renderDriver).rfind("opengl", 0) == 0) {
        // The prefix test matches both "opengl" and "opengles2", but not "software".
        glLeaks_.emplace();
    }
    started = kit_->InitializeKit() == 0;
    if (window) SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (!started) {
        // A constructor cannot use a fatal assertion, so the failure is recorded and the test goes
        // on.
        ADD_FAILURE() << "headless kit did not start: " << kit_->LastError();
    } else if (window && kit_->RendererName() != renderer->renderDriver) {
        // SDL fell back to another driver: this one cannot run here.
        unavailable_ = std::string("render driver ") + renderer->renderDriver +
                       " is not available here (got " + kit_->RendererName() + ")";
    }
}

HeadlessKit::~HeadlessKit() {
    // Runs while all members still exist; then the kit goes first, the leak guard next and the
    // media folder last.
    kit_->FinalizeKit();
}

Frame HeadlessKit::ReadFrame() {
    const std::string path = media_.File("frame.png");
    EXPECT_TRUE(kit_->SaveScreenshot(path)) << kit_->LastError();
    Frame canvas(LoadArgb(path));
    const int scale = outputScale_;
    if (scale == 1) return canvas;
    const std::string shown = media_.File("output.png");
    EXPECT_TRUE(kit_->SaveOutputPng(shown)) << kit_->LastError();
    Frame output(LoadArgb(shown));
    EXPECT_EQ(output.Width(), 640 * scale);
    EXPECT_EQ(output.Height(), 480 * scale);
    // Every canvas pixel is a block of scale x scale identical output pixels.
    for (int y = 0; y < output.Height(); ++y) {
        for (int x = 0; x < output.Width(); ++x) {
            // Integer division finds the source pixel: at scale 2, output (5, 3) must equal canvas
            // (2, 1).
            if (output.At(x, y) != canvas.At(x / scale, y / scale)) {
                ADD_FAILURE() << "at " << scale << "x, output (" << x << ", " << y << ") is "
                              << std::hex << output.At(x, y) << ", canvas pixel is "
                              << canvas.At(x / scale, y / scale);
                // Stops at the first mismatch, since one wrong scale could otherwise report a
                // failure for nearly every pixel.
                return canvas;
            }
        }
    }
    return canvas;
}

void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);  // also sets the process environment SDL reads
#else
    setenv(name, value, 1);
#endif
}

void UnsetEnv(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");  // an empty value removes the variable
#else
    unsetenv(name);
#endif
}

bool Near(std::uint32_t rgb, std::uint32_t expected, int tolerance) {
    // Blue, green and red are compared separately and alpha is ignored, so kRed can be the
    // expected value for a Frame pixel. With a tolerance of 3, red 252 passes against 255 and 251
    // does not.
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}
