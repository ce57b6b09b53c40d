/*
 * Runs the pause menu on top of the kit's parts. Events, taps and key repeats become calls on the
 * menu, and Act turns each result into a request for the pump or, through Apply, into a change of
 * the running kit. current_ holds the settings last known to be in force, so a change can be
 * reported with its before and after. Requests and the need to redraw are kept as flags until the
 * pump takes them.
 */
#include "kit/sdl/joints/menu_host.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/sdl/timing/late_input_wait.h"

// Apply passes the menu's frame delay to the pacer unconverted, so the special values must be
// equal.
static_assert(kMenuFrameDelayAuto == kFrameDelayAuto && kMenuFrameDelayOff == kFrameDelayOff,
              "the menu and the pacer spell the frame delay alike");

namespace {

std::vector<MenuAction> MenuActions() {
    std::vector<MenuAction> actions;
    for (const KitKeyAction& action : KitKeyActions())
        actions.push_back({action.name, action.defaultKeys, action.defaultButtons});
    return actions;
}

}  // namespace

MenuHost::MenuHost(const SdlKitOptions& options, KitParts& parts)
    : options_(options), parts_(parts), menu_(MenuActions()) {
    // Only what LiveValues does not read back from the parts is seeded here; bindings, for one,
    // are read from the input.
    current_.musicVolume = options.player.musicVolume;
    current_.effectsVolume = options.player.effectsVolume;
    current_.frameDelayMs = options.window.frameDelayMs;
    current_.touch = options.player.touch;
}

// Starts from current_ and overwrites what may have changed outside the menu. Without a window's
// modes or presenter, the last known fullscreen and scale stay.
MenuValues MenuHost::LiveValues() const {
    MenuValues values = current_;
    if (parts_.modes) values.fullscreen = parts_.modes->Fullscreen();
    if (parts_.presenter) values.fitScale = parts_.presenter->Mode() == KitScaleMode::kFit;
    // The loop below appends, so without this the lists would grow by a full set at each opening.
    values.keys.clear();
    values.buttons.clear();
    if (options_.player.practiceView) options_.player.practiceView(values);
    const KeyBindings& bindings = parts_.input.Bindings();
    for (const KeyActionInfo& info : KeyActionTable()) {
        std::vector<std::string> names;
        for (SDL_Scancode code : bindings.Keys(info.action))
            names.push_back(SDL_GetScancodeName(code));
        values.keys.emplace_back(info.name, names);
        names.clear();
        for (SDL_GameControllerButton button : bindings.Buttons(info.action))
            names.push_back(SDL_GameControllerGetStringForButton(button));
        values.buttons.emplace_back(info.name, names);
    }
    return values;
}

void MenuHost::Open() {
    // A second Open leaves the menu showing as it is; without a presenter or video nothing opens.
    if (open_ || !parts_.presenter || !parts_.video) return;
    current_ = LiveValues();
    menu_.Open(current_);
    // OnEvent ignores events while closed, so a release may have been missed and an old key would
    // go on repeating.
    repeat_.ReleaseAll();
    view_ = std::make_unique<MenuView>(parts_.video->Renderer());
    parts_.presenter->SetPausedOverlay([this](const SDL_Rect& place) {
        FollowWindow();
        view_->Draw(place, menu_);
        return true;
    });
    open_ = true;
    redraw_ = true;
    request_ = Request::kNone;
}

// Fullscreen toggled by its own keys while the menu shows: the menu says so.
void MenuHost::FollowWindow() {
    if (!parts_.modes || parts_.modes->Fullscreen() == current_.fullscreen) return;
    current_.fullscreen = parts_.modes->Fullscreen();
    // Starts from the menu's own values so that the refresh alters the fullscreen entry alone.
    MenuValues shown = menu_.Values();
    shown.fullscreen = current_.fullscreen;
    menu_.Refresh(shown);
}

void MenuHost::Close() {
    if (!open_) return;
    // The overlay draws through view_, so it must be taken off before the view is destroyed.
    if (parts_.presenter) parts_.presenter->SetPausedOverlay(nullptr);
    view_.reset();
    open_ = false;
    escapeDown_ = false;
}

// True means the menu used the event and the caller should leave it. The order matters: fingers
// first, then a wait for a button or key, and only then moving and choosing, so that Enter or A
// can be bound during a wait instead of choosing.
bool MenuHost::OnEvent(const SDL_Event& event) {
    if (!open_) return false;
    if (event.type == SDL_KEYUP && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
        escapeDown_ = false;
    if (event.type == SDL_FINGERDOWN) {
        Tap(event.tfinger.x, event.tfinger.y);
        return true;
    }
    if (event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP) return true;
    // Runs before the waits are checked because the translator remembers the stick between calls.
    const MenuKeyEvent key = keys_.Translate(event, parts_.input.Bindings());
    if (menu_.WaitingForButton() && event.type == SDL_CONTROLLERBUTTONDOWN) {
        const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
        Act(menu_.Button(SDL_GameControllerGetStringForButton(button)));
        return true;
    }
    if (menu_.WaitingForKey()) {
        // Only a fresh key press carries a name; anything else passes through and the wait goes
        // on.
        if (key.keyName.empty()) return false;
        escapeDown_ = event.key.keysym.scancode == SDL_SCANCODE_ESCAPE;
        Act(menu_.Key(key.keyName));
        return true;
    }
    // A release stops the repeat but, without a press in the same event, is still reported as
    // unused.
    if (key.released) repeat_.Release(*key.released);
    if (!key.pressed) return false;
    repeat_.Press(*key.pressed, SDL_GetTicks());
    Act(menu_.Press(*key.pressed));
    return true;
}

// A finger at (x, y), fractions of the output, as SDL gives them.
void MenuHost::Tap(float x, float y) {
    if (!parts_.presenter || !parts_.video) return;
    int outW = 0;
    int outH = 0;
    if (SDL_GetRendererOutputSize(parts_.video->Renderer(), &outW, &outH) != 0) return;
    // Worked out from the current output and scale mode, in pixels: a tap at 0.5 on an output 1280
    // wide is tested at 640.
    const SDL_Rect place = PlaceCanvas(outW, outH, parts_.presenter->Mode());
    const auto tap =
        MenuTapAt(place, menu_, static_cast<int>(x * outW), static_cast<int>(y * outH));
    if (tap) Act(menu_.Tap(tap->line, tap->input));
}

void MenuHost::Tick() {
    if (!open_) return;
    while (auto input = repeat_.Due(SDL_GetTicks())) Act(menu_.Press(*input));
}

// How long the pump may sleep without missing a repeat. With the next one due at 1050.4 and the
// clock at 1000, 50.4 rounds up to 51, so the wait does not end early; one already overdue gives
// 1. `longest` must be at least 1, as std::clamp needs its bounds in order.
int MenuHost::WaitMs(int longest) const {
    const auto next = repeat_.NextMs();
    if (!open_ || !next) return longest;
    const double left = std::ceil(*next - SDL_GetTicks());
    return std::clamp(static_cast<int>(left), 1, longest);
}

bool MenuHost::TakeRedraw() {
    const bool redraw = redraw_;
    redraw_ = false;
    return redraw;
}

// Reading clears it, so a request is acted on once. A later result overwrites one not yet taken.
MenuHost::Request MenuHost::TakeRequest() {
    const Request request = request_;
    request_ = Request::kNone;
    return request;
}

void MenuHost::Act(const MenuResult& result) {
    // Set for every kind, kNothing included, as no kind tells of a mere move within the menu.
    redraw_ = true;
    switch (result.kind) {
        case MenuResult::Kind::kChanged:
            Apply(result.changed);
            break;
        case MenuResult::Kind::kResume:
            request_ = Request::kResume;
            break;
        case MenuResult::Kind::kQuit:
            request_ = Request::kQuit;
            break;
        case MenuResult::Kind::kPractice:
            // The menu closes; the entry starts the game again at the scene.
            request_ = Request::kResume;
            if (options_.player.practiceChosen) options_.player.practiceChosen(result.scene);
            break;
        case MenuResult::Kind::kNothing:
            break;
    }
}

// At once: a volume on the next sound, the window now, the keys in the next iteration.
void MenuHost::Apply(MenuItem changed) {
    const MenuValues& now = menu_.Values();
    const KitScaleMode mode = now.fitScale ? KitScaleMode::kFit : KitScaleMode::kInteger;
    switch (changed) {
        case MenuItem::kMusicVolume:
        case MenuItem::kEffectsVolume:
            parts_.audio.SetVolumes(now.musicVolume, now.effectsVolume);
            break;
        case MenuItem::kFullscreen:
            // The window offers only a toggle, so the states are compared first; toggling one that
            // already agrees would undo the player's choice.
            if (parts_.modes && parts_.modes->Fullscreen() != now.fullscreen)
                parts_.modes->ToggleFullscreen();
            break;
        case MenuItem::kScale:
            // Both keep the scale mode, so both are told.
            if (parts_.presenter) parts_.presenter->SetMode(mode);
            if (parts_.modes) parts_.modes->SetScaleMode(mode);
            break;
        case MenuItem::kFrameDelay:
            if (parts_.pacer) parts_.pacer->SetFrameDelayMs(now.frameDelayMs);
            break;
        case MenuItem::kTouchControls:
        case MenuItem::kTouchSize:
        case MenuItem::kTouchOpacity:
            parts_.input.Touch().SetSettings(now.touch);
            break;
        case MenuItem::kControls: {
            // Begins with the defaults, then each listed action replaces its own; one missing from
            // the lists keeps its defaults, and one with an empty list ends up unbound. The
            // finished set is swapped in whole.
            KeyBindings bindings;
            std::string ignored;  // the names are SDL's own
            for (const auto& [action, keys] : now.keys) bindings.Bind(action, keys, ignored);
            for (const auto& [action, buttons] : now.buttons)
                bindings.BindButtons(action, buttons, ignored);
            parts_.input.SetBindings(bindings);
            break;
        }
        default:
            break;
    }
    // Copied before current_ is overwritten, since the callback gets both sides. Items without a
    // case above are reported as well.
    const MenuValues before = current_;
    current_ = now;
    if (options_.player.changed) options_.player.changed(before, current_);
    // Asked after `changed`, so a failure to save during that call can be shown straight away. An
    // unset callback counts as no failure.
    const std::string failure = options_.player.saveFailure ? options_.player.saveFailure() : "";
    if (!failure.empty()) menu_.Tell("settings cannot be saved: " + failure);
}
