// The viewer's side of a window (kit/viewer_port.h) over the kit's rooms: the
// keys from input/, the bar through the presenter (video/), the title's note
// on the window, the sound's pause and place in audio/. It joins rooms, so it
// lives beside the facade. Headless it answers with nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/sdl/input/viewer_keys.h"
#include "kit/sdl/kit_parts.h"
#include "kit/sdl/video/theatre_bar.h"
#include "kit/touch/touch_settings.h"
#include "kit/viewer_port.h"

class SdlViewerPort : public ViewerPort {
  public:
    // `parts` must outlive this; `ignoring` as ViewerKeys takes it (the pause
    // menu is open): the bar hides then too, so the menu's own lines read.
    // `playerTouch`: the player's touch settings as they stand (the pause menu
    // may have changed them).
    SdlViewerPort(KitParts& parts, bool window, std::function<bool()> ignoring,
                  std::function<TouchSettings()> playerTouch)
        : parts_(parts),
          window_(window),
          keys_(ignoring, [this] { return &parts_.input.Bindings(); }),
          hidden_(std::move(ignoring)),
          playerTouch_(std::move(playerTouch)) {}

    std::vector<ViewerKey> TakeKeys() override;
    std::optional<double> TakeBarSeek() override;
    void ShowBar(const TheatreBarView& bar) override;
    void HideBar() override { barSet_ = false; }
    void HandToPlayer() override { parts_.input.Touch().SetSettings(playerTouch_()); }
    void PauseSound(bool paused) override;
    void PlayLoopFrom(int sound, std::int64_t offsetMs) override;
    void NoteInTitle(const std::string& note) override;

  private:
    bool BarVisible() const;
    void HookPresenter();
    void PutTitleBack();

    KitParts& parts_;
    bool window_;
    ViewerKeys keys_;
    std::function<bool()> hidden_;
    std::function<TouchSettings()> playerTouch_;
    TheatreBarView bar_;
    bool barSet_ = false;
    Uint64 keyAtMs_ = 0;  // the last key's time; 0 none yet
    Presenter* hooked_ = nullptr;
    std::string title_;  // the window's own, while a note shows
    std::string note_;   // the note, drawn over the picture while it shows
    Uint64 noteUntilMs_ = 0;
};
