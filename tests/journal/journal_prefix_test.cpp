// A journal cut back to a mark holds exactly the answers given before it.
#include <gtest/gtest.h>

#include "kit/journal/journal.h"

namespace {

TEST(JournalPrefix, KeepsTheAnswersAndCheckpointsUpToTheMark) {
    Journal j;
    j.header.iterations = 2000;
    j.clock = {1, 2, 3, 4, 5};
    j.pad.runs = {{0, 3}, {16, 4}, {0, 2}};
    j.keys.runs = {{0, 9}};
    j.messages.runs = {{0, 8}, {-1, 1}};
    j.checkpointFields = {"frame"};
    j.checkpoints = {{600, {1}}, {1200, {2}}, {1800, {3}}};
    // After the iteration come the counts of clock, pad, key and message answers to keep.
    const JournalMark mark{1200, 3, 5, 4, 6};
    const Journal prefix = JournalPrefix(j, mark);
    EXPECT_EQ(prefix.header.iterations, 1200u);
    EXPECT_EQ(prefix.clock, (std::vector<std::int32_t>{1, 2, 3}));
    // Five pad answers are the first run's three and two of the second's four, so the run holding
    // the mark is shortened and the third goes.
    EXPECT_EQ(prefix.pad.runs, (std::vector<AnswerRun>{{0, 3}, {16, 2}}));
    EXPECT_EQ(prefix.keys.runs, (std::vector<AnswerRun>{{0, 4}}));
    EXPECT_EQ(prefix.messages.runs, (std::vector<AnswerRun>{{0, 6}}));
    // The checkpoint at the mark's own iteration, 1200, stays; 1800 goes.
    ASSERT_EQ(prefix.checkpoints.size(), 2u);
    EXPECT_EQ(prefix.checkpoints.back().iteration, 1200u);

    // This mark counts every answer, so the closing -1 must survive too.
    const JournalMark all = MarkOf(j, 2000);
    EXPECT_EQ(JournalPrefix(j, all).pad, j.pad);
    EXPECT_EQ(JournalPrefix(j, all).messages, j.messages);
}

}  // namespace
