#include "kit/sdl/joints/viewer_port.h"

namespace {

// The bar shows for this long after any key; a title's note for as long.
constexpr Uint64 kShownAfterKeyMs = 2000;

}  // namespace

std::vector<ViewerKey> SdlViewerPort::TakeKeys() {
    if (!window_ || !parts_.video || parts_.video->Window() == nullptr) return {};
    keys_.Start();
    PutTitleBack();
    std::vector<ViewerKey> keys = keys_.Take();
    if (!keys.empty()) keyAtMs_ = SDL_GetTicks64();
    return keys;
}

std::optional<double> SdlViewerPort::TakeBarSeek() {
    if (!window_ || !parts_.video || parts_.video->Window() == nullptr) return std::nullopt;
    keys_.Start();
    std::optional<double> seek = keys_.TakeSeek();
    if (seek) keyAtMs_ = SDL_GetTicks64();  // the bar shows while a finger drags it
    return seek;
}

bool SdlViewerPort::BarVisible() const {
    return barSet_ && !(hidden_ && hidden_()) &&
           (bar_.paused || (keyAtMs_ != 0 && SDL_GetTicks64() < keyAtMs_ + kShownAfterKeyMs));
}

void SdlViewerPort::HookPresenter() {
    Presenter* presenter = parts_.presenter.get();
    if (presenter == nullptr || presenter == hooked_ || !parts_.video) return;
    hooked_ = presenter;
    // The painter goes with the presenter, before the renderer and the fonts.
    auto painter = std::make_shared<TheatreBar>(parts_.video->Renderer());
    // Drawn on the output, after the canvas: never in a screenshot of the canvas.
    presenter->overOutput = [this, painter](int outW, int outH) {
        const TheatreBarPlace place = TheatreBarPlaceOn(outW, outH);
        keys_.SetBar(static_cast<double>(place.top) / outH,
                     static_cast<double>(place.trackLeft) / outW,
                     static_cast<double>(place.trackRight) / outW);
        if (BarVisible()) painter->Draw(bar_, outW, outH);
        if (noteUntilMs_ != 0 && SDL_GetTicks64() < noteUntilMs_) painter->DrawNote(note_, outH);
    };
}

void SdlViewerPort::ShowBar(const TheatreBarView& bar) {
    if (!window_) return;
    bar_ = bar;
    barSet_ = true;
    HookPresenter();
}

void SdlViewerPort::PauseSound(bool paused) {
    parts_.audio.Pause(paused);
}

void SdlViewerPort::PlayLoopFrom(int sound, std::int64_t offsetMs) {
    if (!parts_.audio.Play(sound, true)) return;
    parts_.audio.Mixer().CatchUp(static_cast<double>(offsetMs));
}

void SdlViewerPort::NoteInTitle(const std::string& note) {
    SDL_Window* window = parts_.video ? parts_.video->Window() : nullptr;
    if (window == nullptr) return;
    if (noteUntilMs_ == 0) title_ = SDL_GetWindowTitle(window);
    SDL_SetWindowTitle(window, (title_ + " - " + note).c_str());
    noteUntilMs_ = SDL_GetTicks64() + kShownAfterKeyMs;
    // Over the picture too: a fullscreen player sees no title bar.
    note_ = note;
    HookPresenter();
}

void SdlViewerPort::PutTitleBack() {
    if (noteUntilMs_ == 0 || SDL_GetTicks64() < noteUntilMs_) return;
    noteUntilMs_ = 0;
    if (SDL_Window* window = parts_.video ? parts_.video->Window() : nullptr)
        SDL_SetWindowTitle(window, title_.c_str());
}
