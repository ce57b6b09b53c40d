/*
 * Feeds a ControlChannel short texts and checks the keys it reports for each iteration. At takes
 * the iteration number and answers from that iteration's line, while Error tells a normal end from
 * a bad line. The tests ask for iterations in rising order, as a run would.
 */
#include "app/control_channel.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kit/kit.h"

namespace {

TEST(ControlChannel, EachIterationReadsOneLineOfHeldKeys) {
    // A blank line and a lone "-" both mean that no key is held, and the carriage return before a
    // newline is ignored.
    std::istringstream in("z\n\n-\nup right x\r\nesc\n");
    ControlChannel channel(in);
    struct Row {
        std::uint32_t iteration;
        int pad;
        bool escape;
    };
    for (Row row : {Row{0, kPadButton1, false}, Row{1, 0, false}, Row{2, 0, false},
                    Row{3, kPadUp | kPadRight | kPadButton2, false}, Row{4, 0, true}}) {
        // Asked several times in one iteration (pad, Escape, quit): one line.
        for (int ask = 0; ask < 3; ++ask) {
            const HeldKeys& keys = channel.At(row.iteration);
            EXPECT_EQ(keys.pad, row.pad) << row.iteration;
            EXPECT_EQ(keys.escape, row.escape) << row.iteration;
            EXPECT_FALSE(keys.quit) << row.iteration;
        }
    }
    EXPECT_TRUE(channel.Error().empty());
}

TEST(ControlChannel, QuitAndTheEndOfInputEndTheRunWithoutError) {
    // The last text has no newline, yet its line still counts for iteration 0.
    for (const char* text : {"z\nquit\nz\n", "z\n", "z"}) {
        std::istringstream in(text);
        ControlChannel channel(in);
        EXPECT_FALSE(channel.At(0).quit) << text;
        EXPECT_TRUE(channel.At(1).quit) << text;
        EXPECT_TRUE(channel.At(2).quit) << text;  // and stays so
        EXPECT_TRUE(channel.Error().empty()) << text;
    }
}

TEST(ControlChannel, ABadLineEndsTheRunAndNamesTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c :
         {Case{"z\n-\nfire\n", "line 3: unknown key 'fire'"},
          // Blank lines are lines too (an iteration with no key held).
          Case{"z\n\nfire\n", "line 3: unknown key 'fire'"},
          Case{"\n \r\n\t\nquiet\n", "line 4: unknown key 'quiet'"},
          Case{"quit z\n", "line 1: unknown key 'quit'"}, Case{"- z\n", "line 1: unknown key '-'"},
          Case{"12 z\n", "line 1: unknown key '12'"}}) {
        std::istringstream in(c.text);
        ControlChannel channel(in);
        std::uint32_t iteration = 0;
        while (!channel.At(iteration).quit) ++iteration;
        // Searching backwards from position 0 tests for a prefix, so the message may go on after
        // the quoted key.
        EXPECT_EQ(channel.Error().rfind(c.error, 0), 0u) << channel.Error();
        EXPECT_TRUE(channel.At(iteration + 1).quit);
    }
}

TEST(ControlChannel, AMissingFileCannotBeOpened) {
    std::string error;
    // Failure to open gives a null pointer and a message in error, not an exception.
    EXPECT_EQ(ControlChannel::Open("/nonexistent/control", error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
