// The pause menu's state machine over abstract inputs: moving and wrapping,
// values at their limits, binding keys (and a key moved from another action),
// Escape during a bind wait, Restore defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/menu/held_repeat.h"
#include "kit/menu/pause_menu.h"

namespace {

using Kind = MenuResult::Kind;

const std::vector<MenuAction> kActions = {
    {"up", {"Up", "Keypad 8"}, {"dpup"}},
    {"down", {"Down"}, {"dpdown"}},
    {"left", {"Left"}, {"dpleft"}},
    {"right", {"Right"}, {"dpright"}},
    {"fire", {"Z"}, {"a"}},
    {"ice_and_thunder", {"X"}, {"b"}},
    {"start", {"C"}, {"x"}},
    {"pause", {"P", "Pause"}, {"start"}},
    {"fullscreen", {"F11"}, {}},
};

// The default argument means no bindings are named, and the menu then falls back to the defaults
// in kActions for its keys. Values that name only some actions get the defaults for the rest.
PauseMenu OpenMenu(const MenuValues& values = {}) {
    PauseMenu menu(kActions);
    menu.Open(values);
    return menu;
}

// The results are dropped, so this suits getting to a place in the menu. A test that checks what
// an input reported calls Press itself.
void PressAll(PauseMenu& menu, const std::vector<MenuInput>& inputs) {
    for (MenuInput input : inputs) menu.Press(input);
}

std::vector<std::string> Labels(const PauseMenu& menu) {
    std::vector<std::string> labels;
    for (const MenuLine& line : menu.Lines()) labels.push_back(line.label);
    return labels;
}

const std::vector<std::string>& KeysOf(const PauseMenu& menu, const std::string& action) {
    for (const auto& [name, keys] : menu.Values().keys) {
        if (name == action) return keys;
    }
    // Static because a reference is returned and must outlive the call. ADD_FAILURE marks the test
    // as failed but lets it run on, so the caller still needs a list to compare.
    static const std::vector<std::string> none;
    ADD_FAILURE() << "no action " << action;
    return none;
}

TEST(PauseMenu, ListsItsItemsInTheOrderToolsRelyOn) {
    PauseMenu menu = OpenMenu();
    EXPECT_EQ(Labels(menu),
              (std::vector<std::string>{"Resume", "Music volume", "Effects volume", "Fullscreen",
                                        "Scaling", "Input delay", "Touch controls", "Touch size",
                                        "Touch opacity", "Practice", "Controls", "Quit"}));
    EXPECT_TRUE(menu.Lines()[0].highlighted);
    EXPECT_NE(menu.Footer().find("Escape quits"), std::string::npos);
    // Up wraps from Resume to Quit, and Choose opens Quit's question. The next Up leaves that
    // question for the line above, Controls, and the second Choose opens its page.
    PressAll(menu, {MenuInput::kUp, MenuInput::kChoose});  // Controls is next to last
    PressAll(menu, {MenuInput::kUp, MenuInput::kChoose});
    EXPECT_EQ(menu.Page(), MenuPage::kControls);
    // Names a player reads, under a header for each column.
    EXPECT_EQ(Labels(menu), (std::vector<std::string>{"Up", "Down", "Left", "Right", "Fire",
                                                      "Ice and thunder", "Start", "Pause",
                                                      "Fullscreen", "Restore defaults", "Back"}));
    EXPECT_EQ(menu.ColumnHeaders(), (std::vector<std::string>{"Keyboard", "Controller"}));
    EXPECT_EQ(menu.Lines()[0].buttons, "D-pad up");
    EXPECT_EQ(menu.Lines()[4].buttons, "A");
    EXPECT_EQ(menu.Lines()[7].buttons, "Start");
}

TEST(PauseMenu, MovesAndWrapsAtBothEndsOfEachPage) {
    struct Case {
        const char* name;
        std::vector<MenuInput> inputs;
        MenuPage page;
        int highlighted;
    };
    using I = MenuInput;
    // On the main page a line's index equals its MenuItem number, so Quit is 11 and Controls is
    // 10. Two Ups from Resume go 0, 11, 10. The Controls page has nine actions at 0 to 8, then
    // Restore defaults at 9 and Back at 10, hence the 10 expected after wrapping up.
    const Case cases[] = {
        {"down once", {I::kDown}, MenuPage::kMain, 1},
        {"up from the top wraps to Quit", {I::kUp}, MenuPage::kMain, int(MenuItem::kQuit)},
        {"down from Quit wraps to Resume", {I::kUp, I::kDown}, MenuPage::kMain, 0},
        {"left and right do not move", {I::kDown, I::kRight, I::kLeft}, MenuPage::kMain, 1},
        {"controls opens at its first line", {I::kUp, I::kUp, I::kChoose}, MenuPage::kControls, 0},
        {"controls wraps up to Back",
         {I::kUp, I::kUp, I::kChoose, I::kUp},
         MenuPage::kControls,
         10},
        {"controls wraps down to the top",
         {I::kUp, I::kUp, I::kChoose, I::kUp, I::kDown},
         MenuPage::kControls,
         0},
        {"back returns to Controls",
         {I::kUp, I::kUp, I::kChoose, I::kBack},
         MenuPage::kMain,
         int(MenuItem::kControls)},
        {"the Back line returns too",
         {I::kUp, I::kUp, I::kChoose, I::kUp, I::kChoose},
         MenuPage::kMain,
         int(MenuItem::kControls)},
    };
    for (const Case& c : cases) {
        PauseMenu menu = OpenMenu();
        PressAll(menu, c.inputs);
        EXPECT_EQ(menu.Page(), c.page) << c.name;
        EXPECT_EQ(menu.Highlighted(), c.highlighted) << c.name;
        // Counting the lit lines catches a second highlight left behind on the old line, which
        // checking the expected line alone would miss.
        int lit = 0;
        for (const MenuLine& line : menu.Lines()) lit += line.highlighted ? 1 : 0;
        EXPECT_EQ(lit, 1) << c.name;
        EXPECT_TRUE(menu.Lines()[c.highlighted].highlighted) << c.name;
    }
}

// A tap picks its line and acts there at once: a value's line steps, any other line is chosen.
TEST(PauseMenu, ATapHighlightsItsLineAndActsOnIt) {
    PauseMenu menu = OpenMenu();
    // Left steps the volume down by 10 from its default of 100. The tap needs no Down first, as it
    // moves the highlight itself.
    const MenuResult louder = menu.Tap(int(MenuItem::kMusicVolume), MenuInput::kLeft);
    EXPECT_EQ(louder.kind, MenuResult::Kind::kChanged);
    EXPECT_EQ(louder.changed, MenuItem::kMusicVolume);
    EXPECT_EQ(menu.Values().musicVolume, 90);
    EXPECT_EQ(menu.Highlighted(), int(MenuItem::kMusicVolume));
    EXPECT_EQ(menu.Tap(int(MenuItem::kResume), MenuInput::kChoose).kind, MenuResult::Kind::kResume);
    // A line past the end of the page is ignored, and the highlight stays on Resume, where the tap
    // before put it.
    EXPECT_EQ(menu.Tap(99, MenuInput::kChoose).kind, MenuResult::Kind::kNothing);
    EXPECT_EQ(menu.Highlighted(), int(MenuItem::kResume));
    menu.Tap(int(MenuItem::kControls), MenuInput::kChoose);
    EXPECT_EQ(menu.Page(), MenuPage::kControls);
    // Waiting for a key, a tap cancels the wait (a touch screen has no key to give) and binds
    // nothing; the next tap acts again.
    menu.Tap(0, MenuInput::kChoose);
    ASSERT_TRUE(menu.WaitingForKey());
    EXPECT_EQ(menu.Tap(10, MenuInput::kChoose).kind, MenuResult::Kind::kNothing);
    EXPECT_FALSE(menu.WaitingForKey());
    EXPECT_EQ(menu.Note(), "Up unchanged");
    EXPECT_EQ(menu.Page(), MenuPage::kControls);
    menu.Tap(10, MenuInput::kChoose);  // Back
    EXPECT_EQ(menu.Page(), MenuPage::kMain);
}

TEST(PauseMenu, ChangesValuesAndStopsAtTheirLimits) {
    struct Case {
        const char* name;
        MenuValues start;
        int downs;  // to the item
        std::vector<MenuInput> inputs;
        // A press at a limit must not report kChanged, so this can be lower than the number of
        // inputs. Effects volume from 10 with two Lefts goes to 0 on the first and stays there on
        // the second, which is one change.
        int changes;  // how many inputs changed the value
        std::string shown;
    };
    using I = MenuInput;
    // Starts from the default values and lets the case alter one field, so each row names only
    // what it depends on.
    auto with = [](auto set) {
        MenuValues v;
        set(v);
        return v;
    };
    // Left and Right walk along a list and stop at its ends, while Choose on Fullscreen toggles:
    // two Rights give one change, but three Chooses give three and end on "on". Input delay runs
    // auto, off, 1 ms and so on to 15 ms. A volume off the grid goes to the nearest step in that
    // direction, so 75 becomes 70 and not 65.
    const Case cases[] = {
        {"music down three steps", {}, 1, {I::kLeft, I::kLeft, I::kLeft}, 3, "70%"},
        {"music stops at 100", {}, 1, {I::kRight}, 0, "100%"},
        {"effects stop at 0",
         with([](MenuValues& v) { v.effectsVolume = 10; }),
         2,
         {I::kLeft, I::kLeft},
         1,
         "0%"},
        {"a volume between steps goes to the next step",
         with([](MenuValues& v) { v.musicVolume = 75; }),
         1,
         {I::kLeft},
         1,
         "70%"},
        {"fullscreen on, then stays on", {}, 3, {I::kRight, I::kRight}, 1, "on"},
        {"fullscreen toggles on choose", {}, 3, {I::kChoose, I::kChoose, I::kChoose}, 3, "on"},
        {"scale stops at sharp", {}, 4, {I::kLeft}, 0, "sharp"},
        {"scale to smooth", {}, 4, {I::kRight}, 1, "smooth"},
        {"frame delay: auto is the first", {}, 5, {I::kLeft}, 0, "auto"},
        {"frame delay: auto, off, 1 ms", {}, 5, {I::kRight, I::kRight}, 2, "1 ms"},
        {"frame delay stops at 15 ms",
         with([](MenuValues& v) { v.frameDelayMs = 14; }),
         5,
         {I::kRight, I::kRight},
         1,
         "15 ms"},
        {"frame delay back from 1 ms to off",
         with([](MenuValues& v) { v.frameDelayMs = 1; }),
         5,
         {I::kLeft},
         1,
         "off"},
        {"touch controls: auto, on, off, and back",
         {},
         6,
         {I::kRight, I::kRight, I::kLeft},
         3,
         "on"},
        {"touch controls stop at off", {}, 6, {I::kRight, I::kRight, I::kRight}, 2, "off"},
        {"touch size from medium to large", {}, 7, {I::kRight, I::kRight}, 1, "large"},
        {"touch size down to small", {}, 7, {I::kLeft, I::kLeft}, 1, "small"},
        {"touch opacity stops at 10%",
         with([](MenuValues& v) { v.touch.opacity = 20; }),
         8,
         {I::kLeft, I::kLeft},
         1,
         "10%"},
        {"touch opacity up", {}, 8, {I::kRight}, 1, "60%"},
    };
    for (const Case& c : cases) {
        PauseMenu menu = OpenMenu(c.start);
        for (int i = 0; i < c.downs; ++i) menu.Press(I::kDown);
        int changes = 0;
        for (MenuInput input : c.inputs) {
            const MenuResult result = menu.Press(input);
            if (result.kind == Kind::kChanged) {
                ++changes;
                EXPECT_EQ(static_cast<int>(result.changed), c.downs) << c.name;
            }
        }
        EXPECT_EQ(changes, c.changes) << c.name;
        // Left and Right change it: the marks around the value say so.
        EXPECT_EQ(menu.Lines()[c.downs].value, "\u25c0 " + std::string(c.shown) + " \u25b6")
            << c.name;
    }
}

TEST(PauseMenu, ResumeQuitAndBackAtTheTop) {
    PauseMenu menu = OpenMenu();
    // The menu only reports that the player wants to resume. It stays usable afterwards, which is
    // why the same object can take the next press.
    EXPECT_EQ(menu.Press(MenuInput::kChoose).kind, Kind::kResume);
    EXPECT_EQ(menu.Press(MenuInput::kBack).kind, Kind::kResume);
    menu.Press(MenuInput::kUp);
    // Quit asks first, with No chosen; Yes must be picked with Left or Right.
    EXPECT_EQ(menu.Press(MenuInput::kChoose).kind, Kind::kNothing);
    EXPECT_TRUE(menu.ConfirmingQuit());
    EXPECT_EQ(menu.Lines()[int(MenuItem::kQuit)].label, "Quit?");
    EXPECT_EQ(menu.Lines()[int(MenuItem::kQuit)].value, "Yes   [No]");
    // Choosing No closes the question but leaves the highlight on Quit, so the next Choose asks
    // again without any moving.
    EXPECT_EQ(menu.Press(MenuInput::kChoose).kind, Kind::kNothing);
    EXPECT_FALSE(menu.ConfirmingQuit());
    menu.Press(MenuInput::kChoose);
    EXPECT_EQ(menu.Press(MenuInput::kBack).kind, Kind::kNothing);  // Backspace is No
    EXPECT_FALSE(menu.ConfirmingQuit());
    menu.Press(MenuInput::kChoose);
    menu.Press(MenuInput::kLeft);
    EXPECT_EQ(menu.Lines()[int(MenuItem::kQuit)].value, "[Yes]   No");
    EXPECT_EQ(menu.Press(MenuInput::kChoose).kind, Kind::kQuit);
    // Values changed from outside leave the highlighted line where it is.
    menu.Press(MenuInput::kUp);
    // Refresh takes a full set of values, so this begins as a copy of the menu's own and differs
    // in one field.
    MenuValues outside = menu.Values();
    outside.fullscreen = true;
    menu.Refresh(outside);
    EXPECT_EQ(menu.Highlighted(), int(MenuItem::kControls));
    EXPECT_EQ(menu.Lines()[3].value, "\u25c0 on \u25b6");
    menu.Press(MenuInput::kDown);
    // Opening again starts at Resume on the first page.
    menu.Press(MenuInput::kUp);
    // Opens the Controls page first, so that Open has both a page and a line to reset.
    menu.Press(MenuInput::kChoose);
    menu.Open(menu.Values());
    EXPECT_EQ(menu.Page(), MenuPage::kMain);
    EXPECT_EQ(menu.Highlighted(), 0);
}

// On the Controls page at the line of `action`.
PauseMenu AtAction(const std::string& action) {
    PauseMenu menu = OpenMenu();
    PressAll(menu, {MenuInput::kUp, MenuInput::kUp, MenuInput::kChoose});
    // Walks down one line per action until the name matches, for example four Downs for "fire". A
    // name not in kActions gives nine Downs and ends on Restore defaults, so callers must pass a
    // name from the table.
    for (std::size_t i = 0; i < kActions.size() && kActions[i].name != action; ++i)
        menu.Press(MenuInput::kDown);
    return menu;
}

TEST(PauseMenu, BindingWaitsForOneKeyThatReplacesTheActionsKeys) {
    PauseMenu menu = AtAction("up");
    // A key that arrives outside a wait is ignored, so "up" still has both its default keys here.
    // The later bind replaces the two of them with W alone.
    EXPECT_EQ(menu.Key("W").kind, Kind::kNothing);  // not waiting yet
    menu.Press(MenuInput::kChoose);
    ASSERT_TRUE(menu.WaitingForKey());
    EXPECT_EQ(menu.Lines()[0].value, "press a key...");
    EXPECT_NE(menu.Footer().find("Escape cancels"), std::string::npos);
    // Inputs other than a key do nothing while waiting.
    EXPECT_EQ(menu.Press(MenuInput::kDown).kind, Kind::kNothing);
    EXPECT_EQ(menu.Highlighted(), 0);
    const MenuResult bound = menu.Key("W");
    EXPECT_EQ(bound.kind, Kind::kChanged);
    // For a binding, the changed item is the Controls entry of the main page. The new keys
    // themselves are read from Values().
    EXPECT_EQ(bound.changed, MenuItem::kControls);
    EXPECT_FALSE(menu.WaitingForKey());
    EXPECT_EQ(KeysOf(menu, "up"), std::vector<std::string>{"W"});
    EXPECT_EQ(menu.Lines()[0].value, "W");
    EXPECT_EQ(KeysOf(menu, "down"), std::vector<std::string>{"Down"});
}

TEST(PauseMenu, AKeyBoundElsewhereMovesAndThePageSaysSo) {
    struct Case {
        std::string action, key;
        std::string from;  // "" when the key was free
        std::vector<std::string> fromKeysAfter;
    };
    // "X" is the only key of ice_and_thunder, so that action ends up with none. "pause" matches
    // the default "Pause" and takes just that one, leaving P behind.
    const Case cases[] = {
        {"fire", "Space", "", {}},
        {"fire", "X", "ice_and_thunder", {}},
        {"start", "pause", "pause", {"P"}},  // any case: SDL's names are matched so
        {"fire", "Z", "", {}},               // its own key again: nothing moves
    };
    for (const Case& c : cases) {
        PauseMenu menu = AtAction(c.action);
        menu.Press(MenuInput::kChoose);
        EXPECT_EQ(menu.Key(c.key).kind, Kind::kChanged) << c.key;
        // The key is stored as it was given: after the third case "start" holds "pause" in lower
        // case, not the spelling it had under the other action.
        EXPECT_EQ(KeysOf(menu, c.action), std::vector<std::string>{c.key});
        if (c.from.empty()) {
            // Only the word "moved" is ruled out, so the menu may still say something else about a
            // plain bind.
            EXPECT_EQ(menu.Note().find("moved"), std::string::npos) << menu.Note();
            continue;
        }
        EXPECT_EQ(KeysOf(menu, c.from), c.fromKeysAfter) << c.key;
        EXPECT_EQ(menu.Note(),
                  c.key + " moved from " + ActionLabel(c.from) + " to " + ActionLabel(c.action));
        // The note stays until the next input.
        menu.Press(MenuInput::kDown);
        EXPECT_EQ(menu.Note(), "");
    }
}

TEST(PauseMenu, AMoveThatLeavesFireStartOrPauseWithNoKeyIsRefusedWithTheReason) {
    MenuValues onePause;
    // With P as its single key, pause would be left with nothing if P moved. Under the defaults it
    // also has the Pause key, so the same move is allowed in a later case.
    onePause.keys = {{"pause", {"P"}}};
    struct Case {
        MenuValues values;
        std::string action, key;
        std::string from;  // the action that keeps it; "" when the move is allowed
    };
    const Case cases[] = {
        {{}, "up", "Z", "fire"},    {{}, "fire", "C", "start"}, {onePause, "fire", "P", "pause"},
        {{}, "fire", "P", ""},  // pause keeps its Pause key
        {{}, "fire", "X", ""},  // ice and thunder may be left with none
        {{}, "start", "Z", "fire"},
    };
    for (const Case& c : cases) {
        // Done by hand instead of through AtAction, which opens the menu with default values and
        // could not take the case's own.
        PauseMenu menu(kActions);
        menu.Open(c.values);
        PressAll(menu, {MenuInput::kUp, MenuInput::kUp, MenuInput::kChoose});
        for (std::size_t i = 0; i < kActions.size() && kActions[i].name != c.action; ++i)
            menu.Press(MenuInput::kDown);
        // Has to be a copy, since it is compared with the action's keys after Key has run.
        const std::vector<std::string> before = KeysOf(menu, c.action);
        menu.Press(MenuInput::kChoose);
        const MenuResult result = menu.Key(c.key);
        EXPECT_FALSE(menu.WaitingForKey()) << c.key;
        if (c.from.empty()) {
            EXPECT_EQ(result.kind, Kind::kChanged) << c.key;
            EXPECT_EQ(KeysOf(menu, c.action), std::vector<std::string>{c.key});
            continue;
        }
        // A refusal ends the wait and changes neither side: the action keeps its old keys and the
        // owner keeps the contested one.
        EXPECT_EQ(result.kind, Kind::kNothing) << c.key;
        EXPECT_EQ(KeysOf(menu, c.action), before) << c.key;
        EXPECT_EQ(KeysOf(menu, c.from), std::vector<std::string>{c.key}) << c.key;
        // rfind from position 0 matches only at the start of the text. The reason after the colon
        // must be introduced but its wording is left open.
        EXPECT_EQ(menu.Note().rfind(c.key + " stays with " + ActionLabel(c.from) + ": ", 0), 0u)
            << menu.Note();
    }
}

TEST(PauseMenu, FootersSayWhatTheKeysDoAndHintsExplainTheirValues) {
    PauseMenu menu = OpenMenu();
    for (const char* says : {"Return", "Left/Right", "Backspace", "Escape quits"})
        EXPECT_NE(menu.Footer().find(says), std::string::npos) << says;
    EXPECT_EQ(menu.Hint(), "");  // Resume
    for (int i = 0; i < 5; ++i) menu.Press(MenuInput::kDown);
    EXPECT_EQ(menu.Lines()[5].label, "Input delay");
    EXPECT_NE(menu.Hint(), "");
    // Moves on to Touch controls, which has no hint, so the text shown for Input delay must be
    // gone.
    PressAll(menu, {MenuInput::kDown, MenuInput::kChoose});
    EXPECT_EQ(menu.Hint(), "");
    for (const char* says : {"Return", "Left/Right", "Backspace", "Escape quits"})
        EXPECT_NE(menu.Footer().find(says), std::string::npos) << says;
}

TEST(PauseMenu, EscapeCancelsTheWaitAndIsNeverBound) {
    // Key names are matched whatever their case. An exact comparison would let "escape" through
    // and bind it to fire.
    for (const char* escape : {"Escape", "escape"}) {
        PauseMenu menu = AtAction("fire");
        menu.Press(MenuInput::kChoose);
        EXPECT_EQ(menu.Key(escape).kind, Kind::kNothing);
        EXPECT_FALSE(menu.WaitingForKey());
        EXPECT_EQ(KeysOf(menu, "fire"), std::vector<std::string>{"Z"});
        EXPECT_EQ(menu.Page(), MenuPage::kControls);
        EXPECT_NE(menu.Note().find("unchanged"), std::string::npos);
    }
}

TEST(PauseMenu, ControllerButtonsBindTheSameWayInTheSecondColumn) {
    PauseMenu menu = AtAction("fire");
    EXPECT_EQ(menu.Column(), 0);
    // On this page Left and Right pick the column, and the column decides whether Choose waits for
    // a key or for a button.
    menu.Press(MenuInput::kRight);
    EXPECT_EQ(menu.Column(), 1);
    EXPECT_EQ(menu.Highlighted(), 4);                  // the line stays
    EXPECT_EQ(menu.Button("x").kind, Kind::kNothing);  // not waiting yet
    menu.Press(MenuInput::kChoose);
    ASSERT_TRUE(menu.WaitingForButton());
    EXPECT_EQ(menu.Lines()[4].buttons, "press a button...");
    EXPECT_EQ(menu.Lines()[4].value, "Z");
    // The wrong kind of input leaves the wait running, unlike Escape, which ends either kind.
    EXPECT_EQ(menu.Key("Space").kind, Kind::kNothing);  // a key is not a button
    EXPECT_TRUE(menu.WaitingForButton());
    EXPECT_EQ(menu.Button("x").kind, Kind::kChanged);
    auto buttonsOf = [&](const std::string& action) {
        for (const auto& [name, buttons] : menu.Values().buttons) {
            if (name == action) return buttons;
        }
        // Start is expected to have an empty list below, so an action that is not found needs an
        // answer that cannot be confused with one.
        return std::vector<std::string>{"missing"};
    };
    EXPECT_EQ(buttonsOf("fire"), std::vector<std::string>{"x"});
    // Taking x leaves Start with no button, and that is allowed. The rule that fire, start and
    // pause must keep something applies to keys.
    EXPECT_EQ(buttonsOf("start"), std::vector<std::string>{});
    EXPECT_EQ(menu.Note(), "X moved from Start to Fire");
    EXPECT_EQ(KeysOf(menu, "fire"), std::vector<std::string>{"Z"});  // the keys stay
    // Escape cancels a button's wait too; Left goes back to the keys.
    menu.Press(MenuInput::kChoose);
    EXPECT_EQ(menu.Key("Escape").kind, Kind::kNothing);
    EXPECT_FALSE(menu.WaitingForKey());
    menu.Press(MenuInput::kLeft);
    EXPECT_EQ(menu.Column(), 0);
    menu.Press(MenuInput::kChoose);
    EXPECT_FALSE(menu.WaitingForButton());
    EXPECT_EQ(menu.Button("y").kind, Kind::kNothing);
    // Ends the key wait that the button did not satisfy. Without this the moves below would be
    // swallowed.
    menu.Key("Escape");
    // Restore defaults puts the buttons back as well.
    menu.Press(MenuInput::kUp);
    for (int i = 0; i < 6; ++i) menu.Press(MenuInput::kDown);
    ASSERT_EQ(menu.Lines()[menu.Highlighted()].label, "Restore defaults");
    menu.Press(MenuInput::kChoose);
    EXPECT_EQ(buttonsOf("fire"), std::vector<std::string>{"a"});
    EXPECT_EQ(buttonsOf("start"), std::vector<std::string>{"x"});
}

TEST(PauseMenu, RestoreDefaultsPutsEveryKeyBack) {
    MenuValues values;
    values.keys = {{"fire", {"Space"}}, {"up", {"W"}}};
    PauseMenu menu = OpenMenu(values);
    EXPECT_EQ(KeysOf(menu, "fire"), std::vector<std::string>{"Space"});
    EXPECT_EQ(KeysOf(menu, "down"), std::vector<std::string>{"Down"});  // unnamed: defaults
    PressAll(menu,
             {MenuInput::kUp, MenuInput::kUp, MenuInput::kChoose, MenuInput::kUp, MenuInput::kUp});
    ASSERT_EQ(menu.Lines()[menu.Highlighted()].label, "Restore defaults");
    const MenuResult result = menu.Press(MenuInput::kChoose);
    EXPECT_EQ(result.kind, Kind::kChanged);
    for (const MenuAction& action : kActions)
        EXPECT_EQ(KeysOf(menu, action.name), action.defaultKeys);
    // KeysOf stops at the first match, so a doubled entry would pass the loop above. The count
    // rules that out.
    EXPECT_EQ(menu.Values().keys.size(), kActions.size());
}

TEST(HeldRepeat, ADirectionRepeatsAfterTheDelayUntilLetGo) {
    HeldRepeat repeat;
    // With nothing held there is no next time, so the optional is empty. The class is given its
    // times by the caller, which lets the test choose them freely.
    EXPECT_FALSE(repeat.NextMs());
    repeat.Press(MenuInput::kChoose, 0);  // only directions repeat
    EXPECT_FALSE(repeat.Due(10000));
    repeat.Press(MenuInput::kDown, 1000);
    // One millisecond early is not due, and the exact end of the delay is.
    EXPECT_FALSE(repeat.Due(1000 + HeldRepeat::kDelayMs - 1));
    EXPECT_EQ(repeat.Due(1000 + HeldRepeat::kDelayMs), MenuInput::kDown);
    EXPECT_FALSE(repeat.Due(1000 + HeldRepeat::kDelayMs));  // once per period
    EXPECT_EQ(*repeat.NextMs(), 1000 + HeldRepeat::kDelayMs + HeldRepeat::kEveryMs);
    // A stall does not burst out the repeats it missed.
    EXPECT_EQ(repeat.Due(5000), MenuInput::kDown);
    // Many periods have passed by 5000, yet one repeat is given and a second request at the same
    // moment gets nothing.
    EXPECT_FALSE(repeat.Due(5000));
    // Another direction takes over; letting go of the first leaves it.
    repeat.Press(MenuInput::kLeft, 6000);
    // Left has replaced Down as the held direction, so this release must not stop it. The delay
    // counts anew from 6000, when Left was pressed.
    repeat.Release(MenuInput::kDown);
    EXPECT_EQ(repeat.Due(6000 + HeldRepeat::kDelayMs), MenuInput::kLeft);
    repeat.Release(MenuInput::kLeft);
    EXPECT_FALSE(repeat.Due(99999));
}

}  // namespace

namespace {

// The Practice page: its note, the scenes with their times, Back; choosing a
// scene reports its place, and a page without scenes offers only Back.
TEST(PauseMenuPractice, ListsTheScenesAndReportsTheOneChosen) {
    MenuValues values;
    values.practiceNote = "from trishot_best.tsreplay";
    values.practiceScenes = {{"stage 1", "0:01"}, {"first boss", "0:46"}, {"stage 2", "1:30"}};
    PauseMenu menu = OpenMenu(values);
    using I = MenuInput;
    PressAll(menu, {I::kUp, I::kUp, I::kUp, I::kChoose});  // Quit, Controls, Practice
    ASSERT_EQ(menu.Page(), MenuPage::kPractice);
    EXPECT_EQ(menu.Title(), "PRACTICE");
    const std::vector<MenuLine> lines = menu.Lines();
    // The note, three scenes and Back.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].label, "from trishot_best.tsreplay");
    EXPECT_EQ(lines[2].label, "first boss");
    EXPECT_EQ(lines[2].value, "0:46");
    EXPECT_EQ(lines[4].label, kBackLabel);
    EXPECT_TRUE(lines[1].highlighted);  // the first scene, not the note

    menu.Press(I::kUp);  // onto the note: choosing it does nothing
    EXPECT_EQ(menu.Press(I::kChoose).kind, Kind::kNothing);
    PressAll(menu, {I::kDown, I::kDown});
    const MenuResult chosen = menu.Press(I::kChoose);
    EXPECT_EQ(chosen.kind, Kind::kPractice);
    EXPECT_EQ(chosen.scene, 1);

    // Choosing a scene left the page open, so Back is still needed to return, and it lands on the
    // line the page was opened from.
    menu.Press(I::kBack);
    EXPECT_EQ(menu.Page(), MenuPage::kMain);
    EXPECT_EQ(menu.Highlighted(), static_cast<int>(MenuItem::kPractice));
}

TEST(PauseMenuPractice, WithoutAReplayThePageSaysSoAndOffersBack) {
    MenuValues values;
    values.practiceNote = "no replay yet";
    PauseMenu menu = OpenMenu(values);
    for (int i = 0; i < static_cast<int>(MenuItem::kPractice); ++i) menu.Press(MenuInput::kDown);
    menu.Press(MenuInput::kChoose);
    ASSERT_EQ(menu.Page(), MenuPage::kPractice);
    EXPECT_EQ(Labels(menu), (std::vector<std::string>{"no replay yet", kBackLabel}));
    // The highlight starts just below the note, which is Back when there are no scenes.
    EXPECT_TRUE(menu.Lines()[1].highlighted);
    // Leaving the page is the menu's own affair, so nothing is reported to the caller.
    EXPECT_EQ(menu.Press(MenuInput::kChoose).kind, Kind::kNothing);  // Back
    EXPECT_EQ(menu.Page(), MenuPage::kMain);
}

}  // namespace
