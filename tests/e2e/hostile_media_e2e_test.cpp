// Every file the game loads, damaged four ways: start-up ends with status 1
// naming the file (or, for the optional stage-clear caption, the game plays on),
// and never by a signal or a sanitizer report.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "required_media.h"
#include "run_trishot.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kOptionalMedia = "STAGECLEAR.png";

enum class Damage { kHalfLength, kEmpty, kRandomBytes, kOtherKind };

struct HostileCase {
    std::string file;
    Damage damage;
};

const char* DamageName(Damage damage) {
    switch (damage) {
        case Damage::kHalfLength:
            return "HalfLength";
        case Damage::kEmpty:
            return "Empty";
        case Damage::kRandomBytes:
            return "RandomBytes";
        case Damage::kOtherKind:
            return "OtherKind";
    }
    return "?";
}

bool IsSound(const std::string& file) {
    const std::string ext = fs::path(file).extension().string();
    return ext == ".wav" || ext == ".mp3";
}

std::vector<HostileCase> EveryCase() {
    std::vector<std::string> files(kRequiredMedia.begin(), kRequiredMedia.end());
    files.push_back(kOptionalMedia);
    std::vector<HostileCase> cases;
    for (const std::string& file : files) {
        for (Damage damage :
             {Damage::kHalfLength, Damage::kEmpty, Damage::kRandomBytes, Damage::kOtherKind}) {
            cases.push_back({file, damage});
        }
    }
    return cases;
}

// The damaged contents of `original` (a file of the built media folder).
std::string Damaged(const HostileCase& c, const fs::path& media) {
    const std::string bytes = ReadFile((media / fs::u8path(c.file)).string());
    switch (c.damage) {
        case Damage::kHalfLength:
            return bytes.substr(0, bytes.size() / 2);
        case Damage::kEmpty:
            return "";
        case Damage::kRandomBytes: {
            // Seeded by the name, so a failure repeats.
            std::seed_seq seed(c.file.begin(), c.file.end());
            std::mt19937 random(seed);
            std::string noise(bytes.size(), '\0');
            for (char& b : noise) b = static_cast<char>(random() & 0xFF);
            return noise;
        }
        case Damage::kOtherKind:
            // A PNG named .wav or .mp3, a WAV named .png or .bmp.
            return ReadFile((media / (IsSound(c.file) ? "0.png" : "bom35.wav")).string());
    }
    return bytes;
}

// gtest prints the case by this, not as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.file << " " << DamageName(c.damage);
}

class HostileMedia : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileMedia, StartUpRefusesTheFileOrPlaysOnWithoutTheCaption) {
    const HostileCase& c = GetParam();
    // A private copy of the program (a hard link) whose media folder has the
    // damaged file and links to every other one.
    const std::string dir = MakeTempDir(
        "hostile-" + std::to_string(std::hash<std::string>{}(c.file)) + "-" + DamageName(c.damage));
    const fs::path built = fs::path(BuildDir()) / "media";
    const fs::path binary = fs::path(dir) / "trishot";
    fs::create_hard_link(TrishotBinary(), binary);
    fs::create_directory(fs::path(dir) / "media");
    for (const auto& entry : fs::directory_iterator(built)) {
        if (entry.path().filename() == fs::u8path(c.file)) continue;
        fs::create_symlink(entry.path(), fs::path(dir) / "media" / entry.path().filename());
    }
    WriteFile((fs::path(dir) / "media" / fs::u8path(c.file)).string(), Damaged(c, built));

    RunResult run = RunTrishot({"--headless", "--frames", "3"}, ShellQuote(binary.string()));
    EXPECT_LT(run.status, 128) << "ended by a signal\n" << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
    if (c.file == kOptionalMedia) {
        EXPECT_EQ(run.status, 0) << run.err;
    } else {
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryFileFourWays, HostileMedia, ::testing::ValuesIn(EveryCase()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             // Test names must be ASCII: the index keeps Japanese names apart.
                             std::string ascii;
                             for (char ch : info.param.file) {
                                 if (std::isalnum(static_cast<unsigned char>(ch)) != 0 &&
                                     static_cast<unsigned char>(ch) < 0x80)
                                     ascii += ch;
                             }
                             return "File" + std::to_string(info.index / 4) + "_" + ascii + "_" +
                                    DamageName(info.param.damage);
                         });

}  // namespace
