// A run recording in a real window under Xvfb is killed with SIGKILL in stage
// 1. The next start finishes its part file into a cut replay, which plays back
// headless to its last whole chunk, ends with status 0 and says the run was
// cut short, its dump the killed run's own line for line. What the kill left,
// torn or damaged further, plays to a clean cut or is refused with status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "run_trishot.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The iteration named in "the recording ends at iteration N", or -1.
long CutAt(const std::string& err) {
    const std::string says = "the recording ends at iteration ";
    const std::size_t at = err.find(says);
    if (at == std::string::npos) return -1;
    return std::stol(err.substr(at + says.size()));
}

TEST(CrashRecording, AKilledWindowRunLeavesACutReplayThatPlaysToItsLastChunk) {
    const std::string dir = MakeTempDir("xvfb-crash");
    const std::string script = std::string(TRISHOT_SOURCE_DIR) + "/tests/e2e/crash_in_xvfb.sh";
    const std::string command = "bash " + ShellQuote(script) + " " + ShellQuote(TrishotBinary()) +
                                " " + ShellQuote(dir) + " 300";
    const std::optional<int> status = RunXvfbScript(command);
    if (!status) GTEST_SKIP() << "no working X display on this machine (see above)";
    ASSERT_EQ(*status, 0) << ReadFile(dir + "/stderr.txt");

    // The next start said so once, and left a cut replay beside its own.
    const std::string said = ReadFile(dir + "/stderr.txt");
    EXPECT_EQ(Count(said, "a run that died left its recording"), 1u) << said;
    std::vector<std::string> cuts, parts;
    for (const auto& entry : fs::directory_iterator(dir + "/data/trishot/replays")) {
        const std::string name = entry.path().filename().string();
        if (name.find("_cut.tsreplay") != std::string::npos) cuts.push_back(entry.path());
        if (name.find(".part") != std::string::npos) parts.push_back(name);
    }
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_TRUE(parts.empty()) << parts.front();

    const std::string killed = ReadFile(dir + "/dump.json");
    RunResult run = RunTrishot({"--headless", "--replay", cuts[0], "--dump", dir + "/cut.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const long lastIteration = CutAt(run.err);
    ASSERT_GT(lastIteration, 0) << run.err;
    EXPECT_NE(run.err.find("the recording ends at iteration " + std::to_string(lastIteration) +
                           ": the run was cut short"),
              std::string::npos)
        << run.err;
    const std::string cut = ReadFile(dir + "/cut.json");
    const auto lines = ReadDump(dir + "/cut.json");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(lastIteration));
    EXPECT_EQ(lines.back()["state"], 2) << "the cut should reach into stage 1";
    // The last whole chunk may end right where the run was killed.
    EXPECT_LE(cut.size(), killed.size());
    EXPECT_EQ(killed.compare(0, cut.size(), cut), 0) << "the cut replay shows another run";

    // What the kill left, torn and damaged further: a clean cut at an earlier
    // chunk (its dump the killed run's too) or status 2, never anything else.
    const std::vector<std::uint8_t> part = ReadBytes(dir + "/part.bin");
    ASSERT_GT(part.size(), 100u);
    auto torn = [&](std::size_t size) {
        return std::vector<std::uint8_t>(part.begin(), part.begin() + size);
    };
    auto flipped = [&](std::size_t at) {
        std::vector<std::uint8_t> bytes = part;
        bytes[at] ^= 0x5A;
        return bytes;
    };
    const std::vector<std::uint8_t> cutFile = ReadBytes(cuts[0]);
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        int status;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"the part as the kill left it", part, 0, "cut short"},
        {"the part torn in its last byte", torn(part.size() - 1), 0, "cut short"},
        {"the part torn in its middle", torn(part.size() / 2), 0, "cut short"},
        {"the part with a byte flipped in its middle", flipped(part.size() / 2), 0, "cut short"},
        {"the part torn in its start", torn(20), 2, "no whole chunk"},
        {"the part torn in its preamble", torn(9), 2, "no whole chunk"},
        {"the cut replay torn", std::vector<std::uint8_t>(cutFile.begin(), cutFile.end() - 1), 2,
         "truncated"},
        {"the cut replay with a byte flipped",
         [&] {
             std::vector<std::uint8_t> bytes = cutFile;
             bytes[bytes.size() / 2] ^= 0x5A;
             return bytes;
         }(),
         2, "damaged"},
    };
    long wholeAt = -1;
    for (const Case& c : cases) {
        const std::string path = dir + "/damaged.tsreplay";
        WriteFile(path, std::string(c.bytes.begin(), c.bytes.end()));
        const std::string dump = dir + "/damaged.json";
        RunResult played = RunTrishot({"--headless", "--replay", path, "--dump", dump});
        EXPECT_EQ(played.status, c.status) << c.name << ": " << played.err;
        EXPECT_NE(played.err.find(c.says), std::string::npos) << c.name << ": " << played.err;
        if (played.status != 0) continue;
        const long at = CutAt(played.err);
        if (wholeAt < 0) wholeAt = at;
        EXPECT_LE(at, wholeAt) << c.name;
        const std::string shown = ReadFile(dump);
        EXPECT_EQ(ReadDump(dump).size(), static_cast<std::size_t>(at)) << c.name;
        EXPECT_EQ(killed.compare(0, shown.size(), shown), 0) << c.name;
    }
    // The cut replay holds what the part held up to its last whole chunk.
    EXPECT_EQ(wholeAt, lastIteration);
}

}  // namespace
