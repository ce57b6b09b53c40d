// The state dump's output and what is done when an output cannot be written.
#include "app/dump_sink.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/output_failure.h"

namespace {

namespace fs = std::filesystem;

// A new folder of a random name, removed with its files at the end.
class OutputFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("trishot-output-" + std::to_string(random()));
            if (fs::create_directory(candidate)) dir_ = candidate.string();
        }
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string File(const std::string& name) const { return dir_ + "/" + name; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string dir_;
};

using DumpSinkTest = OutputFolder;

// In lockstep the reader waits for each line before it sends the next input.
TEST_F(DumpSinkTest, LinesEndInLineBreaksAndReachTheFileAtOnceWhenFlushedEachLine) {
    DumpSink sink;
    ASSERT_TRUE(sink.Open(File("dump.jsonl")));
    EXPECT_TRUE(sink.Enabled());
    sink.FlushEachLine();
    EXPECT_TRUE(sink.Write("{\"a\":1}"));
    EXPECT_EQ(Read(File("dump.jsonl")), "{\"a\":1}\n");
    EXPECT_TRUE(sink.Write(""));
    EXPECT_TRUE(sink.Finish());
    EXPECT_EQ(Read(File("dump.jsonl")), "{\"a\":1}\n\n");

    DumpSink none;
    EXPECT_TRUE(none.Open(""));
    EXPECT_FALSE(none.Enabled());
    EXPECT_TRUE(none.Finish());
    DumpSink nowhere;
    EXPECT_FALSE(nowhere.Open(File("no/such/folder/dump.jsonl")));
}

#ifdef __linux__
// A full disk: a line flushed at once fails its write; a buffered one fails
// at the end, when the buffer is written.
TEST_F(DumpSinkTest, AFullDiskFailsTheWriteOrTheFinish) {
    for (const bool eachLine : {true, false}) {
        SCOPED_TRACE(eachLine ? "each line flushed" : "buffered");
        DumpSink sink;
        ASSERT_TRUE(sink.Open("/dev/full"));
        if (eachLine) sink.FlushEachLine();
        EXPECT_EQ(sink.Write("{\"a\":1}"), !eachLine);
        EXPECT_FALSE(sink.Finish());
    }
}
#endif

using DiscardPartialOutputTest = OutputFolder;

TEST_F(DiscardPartialOutputTest, RemovesARegularFileOnly) {
    std::ofstream(File("cut.jsonl")) << "{\"a\":";
    EXPECT_TRUE(DiscardPartialOutput(File("cut.jsonl")));
    EXPECT_FALSE(fs::exists(File("cut.jsonl")));
    EXPECT_FALSE(DiscardPartialOutput(File("cut.jsonl")));  // gone already
    EXPECT_FALSE(DiscardPartialOutput("-"));
    EXPECT_FALSE(DiscardPartialOutput(""));
    fs::create_directory(File("folder"));
    EXPECT_FALSE(DiscardPartialOutput(File("folder")));
    EXPECT_TRUE(fs::is_directory(File("folder")));
#ifndef _WIN32
    // A named pipe a reader set up stays for its next run.
    ASSERT_EQ(mkfifo(File("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(DiscardPartialOutput(File("pipe")));
    EXPECT_TRUE(fs::is_fifo(File("pipe")));
#endif
}

}  // namespace
