/*
 * Turns menu inputs, taps, key names and button names into edits of the menu's own copy of the
 * settings, and returns a MenuResult when the caller has something to apply. Open or Refresh loads
 * that copy, Press and Tap go to the handler of the current page, and Lines, Footer and Hint
 * describe the state for drawing. Choosing an action on the Controls page starts a wait, during
 * which Press does nothing until Key or Button ends it. The highlight is a plain line index, so
 * LineCount, Lines and the page handlers must agree on the order of lines.
 */
#include "kit/menu/pause_menu.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// A value the menu steps through: its choices in order, and how each reads.
struct ValueRow {
    MenuItem item;
    // Every value travels as an int, switches as 0 or 1 and enums as their number, so StepChoice
    // can serve all the rows.
    int (*get)(const MenuValues&);
    void (*set)(MenuValues&, int);
    // In ascending order and never empty: StepChoice searches for the nearest neighbour by order
    // and falls back on the first or last.
    std::vector<int> (*choices)();
    std::string (*name)(int);
};

std::vector<int> VolumeChoices() {
    std::vector<int> steps;
    for (int volume = 0; volume <= 100; volume += 10) steps.push_back(volume);
    return steps;
}

std::vector<int> TwoChoices() {
    return {0, 1};
}

// Auto is -1 and off is 0, so the list runs -1, 0, 1 to 15 and stays ascending. Left from 1 ms
// gives off, then auto, and Choose at 15 ms wraps round to auto.
std::vector<int> FrameDelayChoices() {
    std::vector<int> steps = {kMenuFrameDelayAuto, kMenuFrameDelayOff};
    for (int ms = 1; ms <= kMenuMaxFrameDelayMs; ++ms) steps.push_back(ms);
    return steps;
}

std::string Percent(int volume) {
    return std::to_string(volume) + "%";
}

std::string OnOff(int on) {
    return on != 0 ? "on" : "off";
}

std::string ScaleName(int fit) {
    return fit != 0 ? "smooth" : "sharp";
}

// The setters cast these numbers straight to TouchMode or TouchSize, so a mode or size added there
// needs its number here before the menu can reach it.
std::vector<int> ThreeChoices() {
    return {0, 1, 2};
}

std::vector<int> OpacityChoices() {
    std::vector<int> steps;
    for (int percent = kTouchOpacityMin; percent <= kTouchOpacityMax; percent += 10)
        steps.push_back(percent);
    return steps;
}

std::string TouchModeText(int mode) {
    return TouchModeName(static_cast<TouchMode>(mode));
}

std::string TouchSizeText(int size) {
    return TouchSizeName(static_cast<TouchSize>(size));
}

std::string FrameDelayText(int ms) {
    // Auto has to be tested first: it is -1, and the next test would read it as off.
    if (ms == kMenuFrameDelayAuto) return "auto";
    if (ms <= kMenuFrameDelayOff) return "off";
    return std::to_string(ms) + " ms";
}

// A line of the main page is a value exactly when its item has a row here; PressMain and Lines
// both ask FindValueRow. A new setting needs a row here and a line in kMainLines, and the row
// order does not matter.
const ValueRow kValueRows[] = {
    {MenuItem::kMusicVolume, [](const MenuValues& v) { return v.musicVolume; },
     [](MenuValues& v, int x) { v.musicVolume = x; }, VolumeChoices, Percent},
    {MenuItem::kEffectsVolume, [](const MenuValues& v) { return v.effectsVolume; },
     [](MenuValues& v, int x) { v.effectsVolume = x; }, VolumeChoices, Percent},
    {MenuItem::kFullscreen, [](const MenuValues& v) { return v.fullscreen ? 1 : 0; },
     [](MenuValues& v, int x) { v.fullscreen = x != 0; }, TwoChoices, OnOff},
    {MenuItem::kScale, [](const MenuValues& v) { return v.fitScale ? 1 : 0; },
     [](MenuValues& v, int x) { v.fitScale = x != 0; }, TwoChoices, ScaleName},
    {MenuItem::kFrameDelay, [](const MenuValues& v) { return v.frameDelayMs; },
     [](MenuValues& v, int x) { v.frameDelayMs = x; }, FrameDelayChoices, FrameDelayText},
    {MenuItem::kTouchControls, [](const MenuValues& v) { return static_cast<int>(v.touch.mode); },
     [](MenuValues& v, int x) { v.touch.mode = static_cast<TouchMode>(x); }, ThreeChoices,
     TouchModeText},
    {MenuItem::kTouchSize, [](const MenuValues& v) { return static_cast<int>(v.touch.size); },
     [](MenuValues& v, int x) { v.touch.size = static_cast<TouchSize>(x); }, ThreeChoices,
     TouchSizeText},
    {MenuItem::kTouchOpacity, [](const MenuValues& v) { return v.touch.opacity; },
     [](MenuValues& v, int x) { v.touch.opacity = x; }, OpacityChoices, Percent},
};

// The order matters: on return from the Practice or Controls page the highlight is set to the
// number of that MenuItem, so each of those lines must stand at the index its enumerator has.
const struct {
    MenuItem item;
    const char* label;
} kMainLines[] = {
    {MenuItem::kResume, "Resume"},
    {MenuItem::kMusicVolume, "Music volume"},
    {MenuItem::kEffectsVolume, "Effects volume"},
    {MenuItem::kFullscreen, "Fullscreen"},
    {MenuItem::kScale, "Scaling"},
    {MenuItem::kFrameDelay, "Input delay"},
    {MenuItem::kTouchControls, "Touch controls"},
    {MenuItem::kTouchSize, "Touch size"},
    {MenuItem::kTouchOpacity, "Touch opacity"},
    {MenuItem::kPractice, "Practice"},
    {MenuItem::kControls, "Controls"},
    {MenuItem::kQuit, "Quit"},
};
constexpr int kMainLineCount = static_cast<int>(sizeof kMainLines / sizeof kMainLines[0]);

// One line under the highlighted item, for the values whose name alone says little.
const struct {
    MenuItem item;
    const char* hint;
} kHints[] = {
    {MenuItem::kScale, "sharp: whole pixels, black bars; smooth: fills the screen"},
    {MenuItem::kFrameDelay, "reads the keys later before each frame: less lag, risk of stutter"},
};

// Actions the keyboard cannot do without: with no key, the title cannot be
// left or the menu opened again. Each with the reason the page gives.
const struct {
    const char* action;
    const char* reason;
} kNeedAKey[] = {
    {"fire", "the title needs it"},
    {"start", "the prologue needs it"},
    {"pause", "it opens this menu"},
};

// The reason as the page words it, or null when the action may be left without a key.
const char* WhyItNeedsAKey(const std::string& action) {
    for (const auto& need : kNeedAKey) {
        if (action == need.action) return need.reason;
    }
    return nullptr;
}

// How a controller's buttons read on the pad (SDL's names otherwise).
const struct {
    const char* sdl;
    const char* pad;
} kButtonNames[] = {
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"back", "Back"},
    {"guide", "Guide"},
    {"start", "Start"},
    {"leftstick", "Left stick"},
    {"rightstick", "Right stick"},
    {"leftshoulder", "LB"},
    {"rightshoulder", "RB"},
    {"dpup", "D-pad up"},
    {"dpdown", "D-pad down"},
    {"dpleft", "D-pad left"},
    {"dpright", "D-pad right"},
};

// Left and Right change a value: the marks say so.
constexpr char kLeftMark[] = "\u25c0 ";
constexpr char kRightMark[] = " \u25b6";

// Null for lines that carry no value, such as Resume or Quit.
const ValueRow* FindValueRow(MenuItem item) {
    for (const ValueRow& row : kValueRows) {
        if (row.item == item) return &row;
    }
    return nullptr;
}

// The next choice after `value` in `direction` (+1 or -1); `value` itself at
// the end. A value between two choices (75 read from a file) goes to the
// nearer one that way.
int StepChoice(const std::vector<int>& choices, int value, int direction, bool wrap) {
    const auto at = std::find(choices.begin(), choices.end(), value);
    // A value off the list moves to its neighbour and never wraps: 75 goes to 80 or 70, and a
    // volume of 120 goes to 100 either way.
    if (at == choices.end()) {
        if (direction > 0) {
            auto above =
                std::find_if(choices.begin(), choices.end(), [&](int c) { return c > value; });
            return above == choices.end() ? choices.back() : *above;
        }
        // Searched from the back, so the first match is the largest choice below the value rather
        // than the smallest.
        auto below =
            std::find_if(choices.rbegin(), choices.rend(), [&](int c) { return c < value; });
        return below == choices.rend() ? choices.front() : *below;
    }
    const int index = static_cast<int>(at - choices.begin()) + direction;
    const int count = static_cast<int>(choices.size());
    // Without wrap the end gives itself back, which PressMain takes as no change. With wrap, a
    // step past 100 gives 0.
    if (index < 0) return wrap ? choices.back() : choices.front();
    if (index >= count) return wrap ? choices.front() : choices.back();
    return choices[index];
}

// Compares names without regard to case, so "return" from a settings file matches "Return". The
// sizes are compared first because std::equal takes only the start of the second string and would
// read past a shorter one. The casts keep a negative char out of std::tolower, where it is
// undefined.
bool SameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The naming function lets keys and buttons share this: two keys give "Z, Return", while the
// button "leftshoulder" reads "LB". An action with nothing bound shows "(none)" instead of a blank
// cell.
std::string JoinKeys(const std::vector<std::string>& keys,
                     std::string (*name)(const std::string&)) {
    if (keys.empty()) return "(none)";
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "" : ", ") + name(key);
    return text;
}

std::string KeyName(const std::string& key) {
    return key;
}

}  // namespace

// Makes a readable label from the action's name: "move_left" becomes "Move left". An empty name
// stays empty.
std::string ActionLabel(const std::string& action) {
    std::string label = action;
    for (char& c : label) {
        if (c == '_') c = ' ';
    }
    if (!label.empty())
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

// A button missing from the table is shown by the name it came with.
std::string ButtonLabel(const std::string& button) {
    for (const auto& name : kButtonNames) {
        if (SameKey(button, name.sdl)) return name.pad;
    }
    return button;
}

PauseMenu::PauseMenu(std::vector<MenuAction> actions) : actions_(std::move(actions)) {}

// Starts afresh on the main page, dropping any wait or quit question left from the last time.
// Refresh alone replaces the values and leaves page and highlight where they are.
void PauseMenu::Open(const MenuValues& values) {
    Refresh(values);
    page_ = MenuPage::kMain;
    highlighted_ = 0;
    waitingFor_ = -1;
    column_ = 0;
    confirmingQuit_ = false;
    note_.clear();
}

namespace {

// Every action in the page's order, with what `bound` names or its defaults.
std::vector<std::pair<std::string, std::vector<std::string>>> EveryAction(
    const std::vector<MenuAction>& actions,
    const std::vector<std::pair<std::string, std::vector<std::string>>>& bound,
    std::vector<std::string> MenuAction::*defaults) {
    std::vector<std::pair<std::string, std::vector<std::string>>> all;
    for (const MenuAction& action : actions) {
        // An action that is listed with no keys stays without any; the defaults are used only when
        // its name is missing altogether. Names in `bound` that are no known action are dropped.
        auto named = std::find_if(bound.begin(), bound.end(),
                                  [&](const auto& entry) { return entry.first == action.name; });
        all.emplace_back(action.name, named == bound.end() ? action.*defaults : named->second);
    }
    return all;
}

}  // namespace

void PauseMenu::Refresh(const MenuValues& values) {
    values_ = values;
    values_.keys = EveryAction(actions_, values.keys, &MenuAction::defaultKeys);
    values_.buttons = EveryAction(actions_, values.buttons, &MenuAction::defaultButtons);
}

int PauseMenu::LineCount() const {
    switch (page_) {
        case MenuPage::kMain:
            return kMainLineCount;
        case MenuPage::kPractice:
            // The note, each scene, then Back.
            return PracticeNoteLines() + static_cast<int>(values_.practiceScenes.size()) + 1;
        case MenuPage::kControls:
            break;
    }
    // The Controls page: each action, then Restore defaults and Back.
    return static_cast<int>(actions_.size()) + 2;
}

void PauseMenu::Move(int step) {
    const int count = LineCount();
    highlighted_ = (highlighted_ + step + count) % count;
}

MenuResult PauseMenu::Press(MenuInput input) {
    if (WaitingForKey()) return {};
    // A note from the last change thus stays up until the next input that is acted on.
    note_.clear();
    // Must come before the page handlers: PressMain takes Back as resume, and here it only answers
    // No to the quit question.
    if (input == MenuInput::kBack && confirmingQuit_) {
        confirmingQuit_ = false;
        return {};
    }
    if (input == MenuInput::kUp || input == MenuInput::kDown) {
        // Moving off the Quit line drops the question, so coming back to it asks again.
        confirmingQuit_ = false;
        Move(input == MenuInput::kUp ? -1 : 1);
        return {};
    }
    switch (page_) {
        case MenuPage::kMain:
            return PressMain(input);
        case MenuPage::kPractice:
            return PressPractice(input);
        case MenuPage::kControls:
            break;
    }
    return PressControls(input);
}

MenuResult PauseMenu::PressPractice(MenuInput input) {
    const int scenes = static_cast<int>(values_.practiceScenes.size());
    const int scene = highlighted_ - PracticeNoteLines();
    if (input == MenuInput::kBack || (input == MenuInput::kChoose && scene == scenes)) {
        page_ = MenuPage::kMain;
        highlighted_ = static_cast<int>(MenuItem::kPractice);
        return {};
    }
    // The note can be highlighted but does nothing when chosen.
    if (input != MenuInput::kChoose || scene < 0) return {};
    MenuResult result{MenuResult::Kind::kPractice};
    result.scene = scene;
    return result;
}

MenuResult PauseMenu::Tap(int line, MenuInput input) {
    // A touch screen has no key to give: a tap while one is awaited cancels the wait, as Escape.
    if (WaitingForKey()) return Key("Escape");
    // A tap outside the lines leaves the highlight alone.
    if (line < 0 || line >= LineCount()) return {};
    // The highlight moves first, since Press acts on the highlighted line.
    highlighted_ = line;
    return Press(input);
}

MenuResult PauseMenu::PressMain(MenuInput input) {
    const MenuItem item = kMainLines[highlighted_].item;
    // Back resumes from whichever line is highlighted; Press has already dealt with an open quit
    // question.
    if (input == MenuInput::kBack) return {MenuResult::Kind::kResume};
    if (const ValueRow* row = FindValueRow(item)) {
        if (input != MenuInput::kLeft && input != MenuInput::kRight && input != MenuInput::kChoose)
            return {};
        const int before = row->get(values_);
        // Choose steps on and wraps, so a two-way value toggles.
        const int after = StepChoice(row->choices(), before, input == MenuInput::kLeft ? -1 : 1,
                                     input == MenuInput::kChoose);
        // Right at 100% ends here, so the caller is not told to apply or save a value that stayed
        // the same.
        if (after == before) return {};
        row->set(values_, after);
        // The item tells the caller which setting to apply; the new value is already in values_.
        return {MenuResult::Kind::kChanged, item};
    }
    // The answer starts as No, so Left or Right and then Choose quits, while Choose twice in a row
    // only asks and closes the question.
    if (item == MenuItem::kQuit && confirmingQuit_) {
        // Left and Right choose between Yes and No; Return does it, Backspace is No.
        if (input == MenuInput::kLeft || input == MenuInput::kRight) {
            quitYes_ = !quitYes_;
            return {};
        }
        if (input != MenuInput::kChoose) return {};
        confirmingQuit_ = false;
        return quitYes_ ? MenuResult{MenuResult::Kind::kQuit} : MenuResult{};
    }
    if (input != MenuInput::kChoose) return {};
    switch (item) {
        case MenuItem::kResume:
            return {MenuResult::Kind::kResume};
        case MenuItem::kQuit:
            // Asks first, with No chosen: a Return too many does not end the game.
            confirmingQuit_ = true;
            quitYes_ = false;
            return {};
        case MenuItem::kControls:
            page_ = MenuPage::kControls;
            highlighted_ = 0;
            return {};
        case MenuItem::kPractice:
            page_ = MenuPage::kPractice;
            // The first scene, or Back when there is none.
            highlighted_ = PracticeNoteLines();
            return {};
        default:
            return {};
    }
}

MenuResult PauseMenu::PressControls(MenuInput input) {
    const int actionCount = static_cast<int>(actions_.size());
    // The lines after the actions are Restore defaults and Back: with seven actions they are 7 and
    // 8.
    const bool back = input == MenuInput::kBack ||
                      (input == MenuInput::kChoose && highlighted_ == actionCount + 1);
    if (back) {
        page_ = MenuPage::kMain;
        highlighted_ = static_cast<int>(MenuItem::kControls);
        return {};
    }
    // The column picks which list the next Choose will rebind, and it stays as the highlight moves
    // between actions. On the two lines below the actions, Left and Right do nothing.
    if (highlighted_ < actionCount && (input == MenuInput::kLeft || input == MenuInput::kRight)) {
        column_ = input == MenuInput::kLeft ? 0 : 1;
        return {};
    }
    if (input != MenuInput::kChoose) return {};
    if (highlighted_ == actionCount) return RestoreDefaults();
    // From here Press is ignored until Key or Button binds something or Escape cancels. The
    // highlight is an action's index here, as the last two lines were handled above.
    waitingFor_ = highlighted_;
    return {};
}

MenuResult PauseMenu::Key(const std::string& keyName) {
    if (!WaitingForKey()) return {};
    const std::string action = actions_[waitingFor_].name;
    // Tested before the column, so Escape also cancels a wait for a button. It follows that Escape
    // itself can never be bound.
    if (SameKey(keyName, "Escape")) {
        waitingFor_ = -1;
        note_ = ActionLabel(action) + " unchanged";
        return {};
    }
    if (WaitingForButton()) return {};  // a key does not go in the buttons' column
    // A key taken from an action the keyboard cannot do without, when it is that one's last.
    for (const auto& [other, keys] : values_.keys) {
        // If "fire" has only Z, giving Z to another action is refused and the wait ends. If it has
        // Z and Return, the key moves and Return remains. Pressing the waiting action's own key is
        // allowed.
        const char* why = WhyItNeedsAKey(other);
        if (why == nullptr || other == action || keys.size() != 1 || !SameKey(keys[0], keyName))
            continue;
        waitingFor_ = -1;
        note_ = keyName + " stays with " + ActionLabel(other) + ": its only key, and " + why;
        return {};
    }
    return Bind(values_.keys, keyName);
}

// Has no check like the one in Key: that one protects the keyboard's way through the game, so a
// button may be taken from an action that has no other.
MenuResult PauseMenu::Button(const std::string& buttonName) {
    if (!WaitingForButton()) return {};
    return Bind(values_.buttons, buttonName);
}

// `name` becomes the waiting action's only one, moved from any other action.
MenuResult PauseMenu::Bind(Bindings& bindings, const std::string& name) {
    // Needs a wait under way, as waitingFor_ indexes the list. Both lists come through here, and
    // the address tells which one it is, for the wording of the note.
    const std::string action = ActionLabel(bindings[waitingFor_].first);
    const bool button = &bindings == &values_.buttons;
    const std::string shown = button ? ButtonLabel(name) : name;
    note_ = shown + " is now " + action;
    for (int i = 0; i < static_cast<int>(bindings.size()); ++i) {
        auto& others = bindings[i].second;
        const auto was = std::find_if(others.begin(), others.end(),
                                      [&](const std::string& k) { return SameKey(k, name); });
        // The waiting action is skipped because its whole list is replaced below. Any other action
        // loses just this name and keeps the rest.
        if (was == others.end() || i == waitingFor_) continue;
        others.erase(was);
        // If several actions shared the name, all of them lose it and the note names the last.
        note_ = shown + " moved from " + ActionLabel(bindings[i].first) + " to " + action;
    }
    // Replaces the list instead of adding to it: an action with Z and Return that is given C ends
    // up with C alone.
    bindings[waitingFor_].second = {name};
    // Cleared last, since the loop and the assignment above still index with it.
    waitingFor_ = -1;
    return {MenuResult::Kind::kChanged, MenuItem::kControls};
}

// Resets both columns at once, whichever one is selected, and leaves volumes and the other
// settings as they are.
MenuResult PauseMenu::RestoreDefaults() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        values_.keys[i].second = actions_[i].defaultKeys;
        values_.buttons[i].second = actions_[i].defaultButtons;
    }
    note_ = "every key as the game ships it";
    return {MenuResult::Kind::kChanged, MenuItem::kControls};
}

std::string PauseMenu::Title() const {
    switch (page_) {
        case MenuPage::kMain:
            return "PAUSED";
        case MenuPage::kPractice:
            return "PRACTICE";
        case MenuPage::kControls:
            break;
    }
    return "CONTROLS";
}

// Builds the page in the order LineCount counts and the handlers index. A line added here without
// the others would shift what a press acts on.
std::vector<MenuLine> PauseMenu::Lines() const {
    std::vector<MenuLine> lines;
    if (page_ == MenuPage::kMain) {
        for (const auto& line : kMainLines) {
            const ValueRow* row = FindValueRow(line.item);
            // The arrows mark the lines that Left and Right change; a line without a value row
            // gets empty text.
            std::string value = row ? kLeftMark + row->name(row->get(values_)) + kRightMark : "";
            if (line.item == MenuItem::kQuit && confirmingQuit_) {
                value = quitYes_ ? "[Yes]   No" : "Yes   [No]";
            }
            lines.push_back({line.item == MenuItem::kQuit && confirmingQuit_ ? "Quit?" : line.label,
                             value, false, ""});
        }
    } else if (page_ == MenuPage::kPractice) {
        // The note comes first, which is why PressPractice subtracts its line to find the scene.
        if (PracticeNoteLines() > 0) lines.push_back({values_.practiceNote, "", false, ""});
        for (const MenuPracticeScene& scene : values_.practiceScenes)
            lines.push_back({scene.name, scene.time, false, ""});
        lines.push_back({kBackLabel, "", false, ""});
    } else {
        for (int i = 0; i < static_cast<int>(values_.keys.size()); ++i) {
            const auto& [action, keys] = values_.keys[i];
            // The prompt replaces the text in the selected column alone, so the other binding
            // stays readable during the wait.
            const bool waiting = i == waitingFor_;
            lines.push_back(
                {ActionLabel(action),
                 waiting && column_ == 0 ? "press a key..." : JoinKeys(keys, KeyName), false,
                 waiting && column_ == 1 ? "press a button..."
                                         : JoinKeys(values_.buttons[i].second, ButtonLabel)});
        }
        lines.push_back({kRestoreDefaultsLabel, "", false, ""});
        lines.push_back({kBackLabel, "", false, ""});
    }
    // Relies on every page having at least one line and on the highlight staying below LineCount.
    lines[highlighted_].highlighted = true;
    return lines;
}

std::string PauseMenu::Footer() const {
    // Asked before WaitingForKey, which holds for a wait in either column and would give the
    // keyboard's text for both.
    if (WaitingForButton()) return "Press the new button - Escape cancels";
    if (WaitingForKey()) return "Press the new key - Escape cancels";
    if (page_ == MenuPage::kControls)
        return "Return: change   Left/Right: column   Backspace: back   Escape quits";
    if (confirmingQuit_) return "Left/Right: Yes or No   Return: do it   Backspace: no";
    return "Return: choose   Left/Right: change   Backspace: resume   Escape quits";
}

std::string PauseMenu::Hint() const {
    // The quit question hides the hint, and an item without an entry in kHints gives an empty one.
    if (page_ != MenuPage::kMain || confirmingQuit_) return "";
    for (const auto& hint : kHints) {
        if (hint.item == kMainLines[highlighted_].item) return hint.hint;
    }
    return "";
}

std::vector<std::string> PauseMenu::ColumnHeaders() const {
    // Empty on the other pages, whose lines have no second column.
    if (page_ != MenuPage::kControls) return {};
    return {"Keyboard", "Controller"};
}
