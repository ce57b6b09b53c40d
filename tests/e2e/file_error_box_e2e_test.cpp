// The file-error box the kit draws on Linux, in a real window under Xvfb: a
// missing image and then a missing sound each open it with the failing file's
// full path in glyphs of a face that has them, Return closes it, and SIGTERM
// ends the program at once. Each run ends with status 1.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "run_trishot.h"
#include "screenshot.h"
#include "x_session.h"

namespace {

namespace fs = std::filesystem;

// Rows of ink (text, and the button's edge below) as [first, last] pairs.
std::vector<std::pair<int, int>> InkBands(const Picture& box) {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < box.height; ++y) {
        bool ink = false;
        for (int x = 0; x < box.width && !ink; ++x) {
            const Rgb p = box.At(x, y);
            ink = p.r + p.g + p.b < 450;
        }
        if (!ink) continue;
        if (!bands.empty() && bands.back().second == y - 1) {
            bands.back().second = y;
        } else {
            bands.emplace_back(y, y);
        }
    }
    return bands;
}

// The ink's columns in a band: first and last.
std::pair<int, int> InkColumns(const Picture& box, std::pair<int, int> band) {
    int first = box.width;
    int last = -1;
    for (int y = band.first; y <= band.second; ++y) {
        for (int x = 0; x < box.width; ++x) {
            const Rgb p = box.At(x, y);
            if (p.r + p.g + p.b >= 450) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    return {first, last};
}

// The band cut into `cells` equal cells, each as a string of ink bits.
std::set<std::string> CellPatterns(const Picture& box, std::pair<int, int> band, int cells) {
    const auto [first, last] = InkColumns(box, band);
    const double width = static_cast<double>(last - first + 1) / cells;
    std::set<std::string> patterns;
    for (int c = 0; c < cells; ++c) {
        std::string bits;
        for (int y = band.first; y <= band.second; ++y) {
            for (int x = first + static_cast<int>(c * width);
                 x < first + static_cast<int>((c + 1) * width); ++x) {
                const Rgb p = box.At(x, y);
                bits += p.r + p.g + p.b < 450 ? '#' : '.';
            }
        }
        patterns.insert(bits);
    }
    return patterns;
}

class FileErrorBox : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        session_ = std::make_unique<XSession>();
        if (!session_->Start(1024, 768, MakeTempDir("box-x"), why_)) session_.reset();
    }
    static void TearDownTestSuite() { session_.reset(); }

    void SetUp() override {
        if (!session_) GTEST_SKIP() << "no working X display on this machine: " << why_;
    }

    // A private copy of the program (a hard link) whose media folder lacks `missing`,
    // started in a window; waits until the box has been drawn (or SDL's is shown).
    std::unique_ptr<WindowGame> StartWithout(const std::string& missing,
                                             std::vector<std::string> env = {}) {
        work_ = MakeTempDir(std::string("box-") +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_hard_link(TrishotBinary(), fs::path(work_) / "trishot");
        fs::create_directory(fs::path(work_) / "media");
        for (const auto& entry : fs::directory_iterator(fs::path(BuildDir()) / "media")) {
            if (entry.path().filename() == fs::u8path(missing)) continue;
            fs::create_symlink(entry.path(), fs::path(work_) / "media" / entry.path().filename());
        }
        picture_ = work_ + "/box.png";
        expectedPath_ = fs::weakly_canonical(fs::path(work_) / "media" / missing).string();
        env.push_back("TRISHOT_TEST_BOX_PICTURE=" + picture_);
        auto game = std::make_unique<WindowGame>(*session_, std::vector<std::string>{}, work_,
                                                 work_ + "/config", work_ + "/trishot", env);
        // Until the box is drawn, or the kit says it falls back to SDL's.
        for (int i = 0; i < 300 && !fs::exists(picture_) &&
                        game->Stderr().find("SDL's message box") == std::string::npos;
             ++i) {
            Pause(50);
        }
        return game;
    }

    // The box shows the message in real glyphs and the full path of the missing file.
    void CheckPicture() const {
        const Picture box = LoadPicture(picture_);
        ASSERT_GT(box.width, 0) << "no picture of the box at " << picture_;
        const auto bands = InkBands(box);
        ASSERT_GE(bands.size(), 3u) << "message, path and button";
        // "ファイル読み込みエラー": eleven glyphs. Boxes or one garbage glyph
        // repeated would make the cells alike.
        EXPECT_GE(CellPatterns(box, bands[0], 11).size(), 9u);
        // The path: as long as the full path in this face's half-width glyphs
        // (about half the line's height each), not the game's short relative name.
        const auto [first, last] = InkColumns(box, bands[1]);
        const int glyph = bands[0].second - bands[0].first + 1;
        EXPECT_GE(last - first + 1, static_cast<int>(expectedPath_.size()) * glyph * 2 / 5)
            << expectedPath_;
        EXPECT_GE(CellPatterns(box, bands[1], static_cast<int>(expectedPath_.size())).size(), 8u);
    }

    static std::unique_ptr<XSession> session_;
    static std::string why_;
    std::string work_;
    std::string picture_;
    std::string expectedPath_;
};

std::unique_ptr<XSession> FileErrorBox::session_;
std::string FileErrorBox::why_;

TEST_F(FileErrorBox, AMissingImageShowsItsPathAndReturnClosesTheBox) {
    auto game = StartWithout("0.png");
    CheckPicture();
    ASSERT_TRUE(game->WaitForWindow()) << game->Stderr();
    game->Key("Return");
    EXPECT_EQ(game->Wait(10000), 1) << game->Stderr();
    EXPECT_NE(game->Stderr().find("0.png"), std::string::npos) << game->Stderr();
}

TEST_F(FileErrorBox, AMissingSoundShowsItsPathAndSigtermEndsAtOnce) {
    auto game = StartWithout("bom35.wav");
    CheckPicture();
    game->Signal(SIGTERM);
    // Not a timing measure: a box that ignored the signal would never end.
    EXPECT_EQ(game->Wait(1000, true), 1) << game->Stderr();
}

TEST_F(FileErrorBox, WithNoFaceForTheGlyphsSdlsBoxShowsAndStderrSaysSo) {
    // A fontconfig that knows DejaVu alone: no Japanese glyphs.
    const std::string fonts = MakeTempDir("box-fonts") + "/fonts.conf";
    {
        std::ofstream conf(fonts);
        conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
             << "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>"
             << fs::path(fonts).parent_path().string() << "/cache</cachedir></fontconfig>\n";
    }
    auto game = StartWithout("0.png", {"FONTCONFIG_FILE=" + fonts});
    const std::string err = game->Stderr();
    EXPECT_NE(err.find("no installed font has the Japanese glyphs"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(picture_));
    // SDL's own box waits for a click and ignores SIGTERM.
    game->Signal(SIGKILL);
}

}  // namespace
