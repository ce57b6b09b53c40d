// The pause menu as a state machine: three pages (the menu, its Controls
// page and its Practice page), a highlighted line on each, the values it changes, and a wait for
// one key to bind. It sees abstract inputs only; the kit translates keys and
// buttons into them and draws Lines().
#pragma once

#include <string>
#include <vector>

#include "kit/menu/menu_values.h"

enum class MenuInput { kUp, kDown, kLeft, kRight, kChoose, kBack };

// The menu's items, in the order it lists them (tests and outside tools rely on it).
enum class MenuItem {
    kResume,
    kMusicVolume,
    kEffectsVolume,
    kFullscreen,
    kScale,
    kFrameDelay,
    kTouchControls,
    kTouchSize,
    kTouchOpacity,
    kPractice,
    kControls,
    kQuit
};

enum class MenuPage { kMain, kControls, kPractice };

// What an input did, for the kit to act on.
struct MenuResult {
    enum class Kind { kNothing, kChanged, kResume, kQuit, kPractice };
    Kind kind = Kind::kNothing;
    // With kChanged: the item whose value changed (kControls for the keys).
    MenuItem changed = MenuItem::kResume;
    // With kPractice: the scene chosen, by its place in MenuValues::practiceScenes.
    int scene = -1;
};

struct MenuLine {
    std::string label;
    std::string value;  // "" for none
    bool highlighted = false;
    std::string buttons;  // the Controls page's second column
};

class PauseMenu {
  public:
    // The actions of the Controls page, in its order.
    explicit PauseMenu(std::vector<MenuAction> actions);

    // Shows the menu's first page with Resume highlighted, over these values.
    void Open(const MenuValues& values);
    // The values changed from outside (F11 while the menu shows): the page and
    // the highlighted line stay.
    void Refresh(const MenuValues& values);

    MenuResult Press(MenuInput input);
    // A tap on line `line` of this page (Lines()' order): it is highlighted, then `input`
    // (choose it, or lower or raise its value) goes to it. While waiting for a key or a
    // button, a tap cancels the wait instead (a touch screen has none to give).
    MenuResult Tap(int line, MenuInput input);
    // While WaitingForKey: the key pressed (an SDL key name). Escape cancels
    // the wait and is never bound.
    MenuResult Key(const std::string& keyName);
    // The same for a controller button (an SDL button name), when the wait is
    // in the Controls page's button column.
    MenuResult Button(const std::string& buttonName);

    bool WaitingForKey() const { return waitingFor_ >= 0; }
    bool WaitingForButton() const { return WaitingForKey() && column_ == 1; }
    // The Controls page's column: 0 the keys, 1 the controller's buttons (Left and Right choose).
    int Column() const { return column_; }
    MenuPage Page() const { return page_; }
    int Highlighted() const { return highlighted_; }
    const MenuValues& Values() const { return values_; }

    std::string Title() const;
    std::vector<MenuLine> Lines() const;
    // A line saying what just happened ("Space moved from fire to start"); "" for none.
    const std::string& Note() const { return note_; }
    // A note from outside the menu (a change that could not be saved), shown until the next input.
    void Tell(const std::string& note) { note_ = note; }
    // What Return, Left/Right and Backspace do on this page (and that Escape quits).
    std::string Footer() const;
    // One line about the highlighted item's value; "" for none.
    std::string Hint() const;
    // The Controls page's two columns' headers; none on the first page.
    std::vector<std::string> ColumnHeaders() const;
    // Quit asked "Quit? Yes / No" and waits for the answer.
    bool ConfirmingQuit() const { return confirmingQuit_; }

  private:
    int LineCount() const;
    void Move(int step);
    MenuResult PressMain(MenuInput input);
    MenuResult PressControls(MenuInput input);
    MenuResult PressPractice(MenuInput input);
    // The Practice page's note line above its scenes: 1, or 0 without a note.
    int PracticeNoteLines() const { return values_.practiceNote.empty() ? 0 : 1; }
    using Bindings = std::vector<std::pair<std::string, std::vector<std::string>>>;
    MenuResult Bind(Bindings& bindings, const std::string& name);
    MenuResult RestoreDefaults();

    std::vector<MenuAction> actions_;
    MenuValues values_;
    MenuPage page_ = MenuPage::kMain;
    int highlighted_ = 0;
    int waitingFor_ = -1;  // the action waiting for a key or a button
    int column_ = 0;
    bool confirmingQuit_ = false;
    bool quitYes_ = false;
    std::string note_;
};

// How an action reads on the Controls page ("ice_and_thunder": "Ice and thunder").
std::string ActionLabel(const std::string& action);
// How a controller's button reads, as the pad shows it ("dpup": "D-pad up").
std::string ButtonLabel(const std::string& button);

// The Controls page's lines after the actions.
inline constexpr char kRestoreDefaultsLabel[] = "Restore defaults";
inline constexpr char kBackLabel[] = "Back";
