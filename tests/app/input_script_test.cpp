/*
 * Parses short scripts from strings and asks the result which pad bits are held, whether escape is
 * held and whether the run ends at a given iteration. A line's keys stay in force until a later
 * line replaces them, so the questions are put just before and at a line's number. A text that
 * breaks the rules throws a ScriptError, whose message is compared from its start, line number
 * first.
 */
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kit/kit.h"

namespace {

InputScript ParseText(const std::string& text) {
    std::istringstream in(text);
    return InputScript::Parse(in);
}

TEST(InputScript, KeysHoldFromTheirLineUntilTheNext) {
    InputScript script = ParseText(
        "# iteration  keys\n"
        "\n"
        "0    -\n"
        "5    z        # fire\n"
        "6    -\n"
        "700  c right\n"
        "800  esc up\n");
    struct Row {
        std::uint32_t iteration;
        int pad;
        bool escape;
    };
    // For example, 699 still has the empty set from iteration 6, 700 turns on two bits at once,
    // and 799 keeps them until 800 puts up and escape in their place. Escape is asked for apart
    // from the pad value.
    for (Row row : {Row{0, 0, false}, Row{4, 0, false}, Row{5, kPadButton1, false},
                    Row{6, 0, false}, Row{699, 0, false}, Row{700, kPadButton3 | kPadRight, false},
                    Row{799, kPadButton3 | kPadRight, false}, Row{800, kPadUp, true},
                    Row{100000, kPadUp, true}}) {
        EXPECT_EQ(script.PadAt(row.iteration), row.pad) << row.iteration;
        EXPECT_EQ(script.EscapeAt(row.iteration), row.escape) << row.iteration;
    }
    EXPECT_FALSE(script.QuitAt(100000));
}

TEST(InputScript, NothingIsHeldBeforeTheFirstLine) {
    InputScript script = ParseText("10 x\n");
    EXPECT_EQ(script.PadAt(9), 0);
    EXPECT_EQ(script.PadAt(10), kPadButton2);
    EXPECT_EQ(ParseText("").PadAt(0), 0);
}

TEST(InputScript, AllKeyNamesMapToTheirBits) {
    InputScript script = ParseText("0 up down left right z x c\n");
    // Seven names must fill the seven low bits of 0x7F; two names sharing a bit would leave a gap.
    EXPECT_EQ(script.PadAt(0), 0x7F);
}

TEST(InputScript, QuitClosesFromItsIterationOn) {
    // The first quit ends the run; a later one changes nothing.
    InputScript script = ParseText("0 z\n30 quit\n40 z\n50 quit\n");
    EXPECT_FALSE(script.QuitAt(29));
    EXPECT_TRUE(script.QuitAt(30));
    EXPECT_TRUE(script.QuitAt(31));
    EXPECT_TRUE(script.QuitAt(45));
}

TEST(InputScript, MalformedScriptsNameTheLine) {
    struct Row {
        const char* text;
        const char* message;
    };
    for (Row row : {
             Row{"0 z\n5 jump\n", "line 2: unknown key 'jump'"},
             Row{"5 z\n5 x\n", "line 2: iteration 5 is not after"},
             Row{"5 z\n\n# c\n3 x\n", "line 4: iteration 3 is not after"},
             Row{"ten z\n", "line 1: 'ten' is not an iteration number"},
             Row{"-1 z\n", "line 1: '-1' is not an iteration number"},
             Row{"4294967296 z\n", "line 1: '4294967296' is not an iteration"},
             Row{"7\n", "line 1: no keys given"},
             Row{"0 quit z\n", "line 1: unknown key 'quit'"},
             Row{"0 - z\n", "line 1: unknown key '-'"},
         }) {
        try {
            ParseText(row.text);
            ADD_FAILURE() << "accepted: " << row.text;
        } catch (const ScriptError& error) {
            // rfind from position 0 can match at the start alone, so the message may go on after
            // the expected text.
            EXPECT_EQ(error.message.rfind(row.message, 0), 0u)
                << "got '" << error.message << "' for " << row.text;
        }
    }
}

TEST(InputScript, MissingFileIsAnError) {
    EXPECT_THROW(InputScript::Load("/nonexistent/script.txt"), ScriptError);
}

}  // namespace
