#include "kit/menu/pause_menu.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// A value the menu steps through: its choices in order, and how each reads.
struct ValueRow {
    MenuItem item;
    int (*get)(const MenuValues&);
    void (*set)(MenuValues&, int);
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
    return fit != 0 ? "fit" : "integer";
}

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
    if (ms == kMenuFrameDelayAuto) return "auto";
    if (ms <= kMenuFrameDelayOff) return "off";
    return std::to_string(ms) + " ms";
}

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

const struct {
    MenuItem item;
    const char* label;
} kMainLines[] = {
    {MenuItem::kResume, "Resume"},
    {MenuItem::kMusicVolume, "Music volume"},
    {MenuItem::kEffectsVolume, "Effects volume"},
    {MenuItem::kFullscreen, "Fullscreen"},
    {MenuItem::kScale, "Scale"},
    {MenuItem::kFrameDelay, "Frame delay"},
    {MenuItem::kTouchControls, "Touch controls"},
    {MenuItem::kTouchSize, "Touch size"},
    {MenuItem::kTouchOpacity, "Touch opacity"},
    {MenuItem::kControls, "Controls"},
    {MenuItem::kQuit, "Quit"},
};
constexpr int kMainLineCount = static_cast<int>(sizeof kMainLines / sizeof kMainLines[0]);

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
    if (at == choices.end()) {
        if (direction > 0) {
            auto above =
                std::find_if(choices.begin(), choices.end(), [&](int c) { return c > value; });
            return above == choices.end() ? choices.back() : *above;
        }
        auto below =
            std::find_if(choices.rbegin(), choices.rend(), [&](int c) { return c < value; });
        return below == choices.rend() ? choices.front() : *below;
    }
    const int index = static_cast<int>(at - choices.begin()) + direction;
    const int count = static_cast<int>(choices.size());
    if (index < 0) return wrap ? choices.back() : choices.front();
    if (index >= count) return wrap ? choices.front() : choices.back();
    return choices[index];
}

bool SameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string JoinKeys(const std::vector<std::string>& keys) {
    if (keys.empty()) return "(none)";
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "" : ", ") + key;
    return text;
}

}  // namespace

PauseMenu::PauseMenu(std::vector<MenuAction> actions) : actions_(std::move(actions)) {}

void PauseMenu::Open(const MenuValues& values) {
    Refresh(values);
    page_ = MenuPage::kMain;
    highlighted_ = 0;
    waitingFor_ = -1;
    column_ = 0;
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
    // The Controls page: each action, then Restore defaults and Back.
    return page_ == MenuPage::kMain ? kMainLineCount : static_cast<int>(actions_.size()) + 2;
}

void PauseMenu::Move(int step) {
    const int count = LineCount();
    highlighted_ = (highlighted_ + step + count) % count;
}

MenuResult PauseMenu::Press(MenuInput input) {
    if (WaitingForKey()) return {};
    note_.clear();
    if (input == MenuInput::kUp || input == MenuInput::kDown) {
        Move(input == MenuInput::kUp ? -1 : 1);
        return {};
    }
    return page_ == MenuPage::kMain ? PressMain(input) : PressControls(input);
}

MenuResult PauseMenu::Tap(int line, MenuInput input) {
    // A touch screen has no key to give: a tap while one is awaited cancels the wait, as Escape.
    if (WaitingForKey()) return Key("Escape");
    if (line < 0 || line >= LineCount()) return {};
    highlighted_ = line;
    return Press(input);
}

MenuResult PauseMenu::PressMain(MenuInput input) {
    const MenuItem item = kMainLines[highlighted_].item;
    if (input == MenuInput::kBack) return {MenuResult::Kind::kResume};
    if (const ValueRow* row = FindValueRow(item)) {
        if (input != MenuInput::kLeft && input != MenuInput::kRight && input != MenuInput::kChoose)
            return {};
        const int before = row->get(values_);
        // Choose steps on and wraps, so a two-way value toggles.
        const int after = StepChoice(row->choices(), before, input == MenuInput::kLeft ? -1 : 1,
                                     input == MenuInput::kChoose);
        if (after == before) return {};
        row->set(values_, after);
        return {MenuResult::Kind::kChanged, item};
    }
    if (input != MenuInput::kChoose) return {};
    switch (item) {
        case MenuItem::kResume:
            return {MenuResult::Kind::kResume};
        case MenuItem::kQuit:
            return {MenuResult::Kind::kQuit};
        case MenuItem::kControls:
            page_ = MenuPage::kControls;
            highlighted_ = 0;
            return {};
        default:
            return {};
    }
}

MenuResult PauseMenu::PressControls(MenuInput input) {
    const int actionCount = static_cast<int>(actions_.size());
    const bool back = input == MenuInput::kBack ||
                      (input == MenuInput::kChoose && highlighted_ == actionCount + 1);
    if (back) {
        page_ = MenuPage::kMain;
        highlighted_ = static_cast<int>(MenuItem::kControls);
        return {};
    }
    if (highlighted_ < actionCount && (input == MenuInput::kLeft || input == MenuInput::kRight)) {
        column_ = input == MenuInput::kLeft ? 0 : 1;
        return {};
    }
    if (input != MenuInput::kChoose) return {};
    if (highlighted_ == actionCount) return RestoreDefaults();
    waitingFor_ = highlighted_;
    return {};
}

MenuResult PauseMenu::Key(const std::string& keyName) {
    if (!WaitingForKey()) return {};
    const std::string action = actions_[waitingFor_].name;
    if (SameKey(keyName, "Escape")) {
        waitingFor_ = -1;
        note_ = action + " unchanged";
        return {};
    }
    if (WaitingForButton()) return {};  // a key does not go in the buttons' column
    return Bind(values_.keys, keyName);
}

MenuResult PauseMenu::Button(const std::string& buttonName) {
    if (!WaitingForButton()) return {};
    return Bind(values_.buttons, buttonName);
}

// `name` becomes the waiting action's only one, moved from any other action.
MenuResult PauseMenu::Bind(Bindings& bindings, const std::string& name) {
    const std::string action = bindings[waitingFor_].first;
    note_ = name + " is now " + action;
    for (int i = 0; i < static_cast<int>(bindings.size()); ++i) {
        auto& others = bindings[i].second;
        const auto was = std::find_if(others.begin(), others.end(),
                                      [&](const std::string& k) { return SameKey(k, name); });
        if (was == others.end() || i == waitingFor_) continue;
        others.erase(was);
        note_ = name + " moved from " + bindings[i].first + " to " + action;
    }
    bindings[waitingFor_].second = {name};
    waitingFor_ = -1;
    return {MenuResult::Kind::kChanged, MenuItem::kControls};
}

MenuResult PauseMenu::RestoreDefaults() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        values_.keys[i].second = actions_[i].defaultKeys;
        values_.buttons[i].second = actions_[i].defaultButtons;
    }
    note_ = "every key as the game ships it";
    return {MenuResult::Kind::kChanged, MenuItem::kControls};
}

std::string PauseMenu::Title() const {
    return page_ == MenuPage::kMain ? "PAUSED" : "CONTROLS";
}

std::vector<MenuLine> PauseMenu::Lines() const {
    std::vector<MenuLine> lines;
    if (page_ == MenuPage::kMain) {
        for (const auto& line : kMainLines) {
            const ValueRow* row = FindValueRow(line.item);
            lines.push_back({line.label, row ? row->name(row->get(values_)) : "", false, ""});
        }
    } else {
        for (int i = 0; i < static_cast<int>(values_.keys.size()); ++i) {
            const auto& [action, keys] = values_.keys[i];
            const bool waiting = i == waitingFor_;
            lines.push_back({action, waiting && column_ == 0 ? "press a key..." : JoinKeys(keys),
                             false,
                             waiting && column_ == 1 ? "press a button..."
                                                     : JoinKeys(values_.buttons[i].second)});
        }
        lines.push_back({kRestoreDefaultsLabel, "", false, ""});
        lines.push_back({kBackLabel, "", false, ""});
    }
    lines[highlighted_].highlighted = true;
    return lines;
}

std::string PauseMenu::Footer() const {
    if (WaitingForButton()) return "Press the new button - Escape cancels";
    if (WaitingForKey()) return "Press the new key - Escape cancels";
    return "Escape quits the game";
}
