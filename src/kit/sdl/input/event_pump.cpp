#include "kit/sdl/input/event_pump.h"

#include "kit/sdl/menu_host.h"

namespace {

// Waiting while paused: wake now and then to poll the quit request.
constexpr int kPausedWaitMs = 100;
// Headless with scripted keys has no window and reads no keyboard: only a
// signal (Ctrl+C) brings an event that counts, so the queue is read once in
// this many iterations rather than in each.
constexpr int kScriptedHeadlessPumpEvery = 64;

}  // namespace

EventPump::EventPump(const SdlKitOptions& options, const Parts& parts)
    : options_(options), parts_(parts) {}

bool EventPump::Process() {
    Pump();
    WindowState& window = parts_.window;
    if (options_.headless.on) return !window.Closed();
    if ((window.Paused() || parts_.faults.Held()) && !window.Closed()) WhilePaused();
    return !window.Closed();
}

void EventPump::Pump() {
    parts_.input.NewPump();
    const bool onlySignalsCount =
        options_.headless.on && options_.scriptedPad && options_.scriptedEscape;
    if (!onlySignalsCount || ++scriptedPumps_ % kScriptedHeadlessPumpEvery == 0) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) Handle(event);
    }
    if (parts_.modes) parts_.modes->Update();
    parts_.audio.KeepDevice();
    if (parts_.windowLoss.Lost()) parts_.window.RequestClose();
    if (options_.quitRequested && options_.quitRequested()) parts_.window.RequestClose();
}

void EventPump::Handle(const SDL_Event& event) {
    parts_.window.OnEvent(event);
    parts_.windowLoss.OnEvent(event);
    // While paused a finger is the menu's, not the touch controls'.
    if (!IsFingerEvent(event) || !parts_.window.Paused()) parts_.input.OnEvent(event);
    parts_.audio.OnEvent(event);
    // A press that ends the kit's own pause does nothing else.
    if (parts_.faults.OnEvent(event)) return;
    if (!parts_.modes) return;
    if (parts_.modes->OnEvent(event)) redraw_ = true;
    if (parts_.menu && parts_.menu->OnEvent(event)) return;
    HandleWindowKey(event);
}

void EventPump::HandleWindowKey(const SDL_Event& event) {
    // The touch controls' pause button opens the menu as the pause keys do.
    if (parts_.input.Touch().Pad().TakePauseTap()) {
        parts_.window.TogglePause();
        return;
    }
    // The controller's pause buttons (Start) open and close the menu as the pause keys do.
    if (event.type == SDL_CONTROLLERBUTTONDOWN &&
        parts_.input.Bindings().MatchesButton(
            KeyAction::kPause, static_cast<SDL_GameControllerButton>(event.cbutton.button))) {
        parts_.window.TogglePause();
        return;
    }
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return;
    const SDL_Scancode code = event.key.keysym.scancode;
    const bool altEnter = (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
                          (event.key.keysym.mod & KMOD_ALT) != 0;
    const KeyBindings& bindings = parts_.input.Bindings();
    if (altEnter || bindings.Matches(KeyAction::kFullscreen, code)) {
        parts_.modes->ToggleFullscreen();
        redraw_ = true;
    } else if (bindings.Matches(KeyAction::kPause, code)) {
        parts_.window.TogglePause();
    }
}

// No iteration runs while paused: show the last frame dimmed and wait for
// the pause key, the focus, or a request to quit (Escape included).
void EventPump::WhilePaused() {
    WindowState& window = parts_.window;
    parts_.audio.Pause(true);
    // A thumb on the stick when the game stopped holds nothing once it goes on.
    parts_.input.Touch().Pad().ReleaseAll();
    redraw_ = true;
    // The player's pause, or a lost focus, shows the menu. A focus lost in a stage the player
    // holds keeps it open once the focus is back; elsewhere (the title, a window manager's
    // focus changes at start-up or around a mode change) the game goes on with the focus.
    MenuHost* menu = window.Paused() ? parts_.menu : nullptr;
    if (menu && options_.stagePlaying && options_.stagePlaying()) window.HoldPause(true);
    if (menu) menu->Open();
    while (!window.Closed() && (window.Paused() || parts_.faults.Held())) {
        if (parts_.presenter && parts_.presenter->SetPauseNote(parts_.faults.Note()))
            redraw_ = true;
        if (menu && menu->TakeRedraw()) redraw_ = true;
        if (redraw_ && parts_.presenter) parts_.presenter->Present(true);
        redraw_ = false;
        SDL_Event event;
        const int waitMs = menu ? menu->WaitMs(kPausedWaitMs) : kPausedWaitMs;
        if (SDL_WaitEventTimeout(&event, waitMs) != 0) Handle(event);
        Pump();
        if (menu) FollowMenu(*menu);
        if (parts_.input.EscapeHeld() && !(menu && menu->HoldsEscape())) window.RequestClose();
    }
    if (menu) menu->Close();
    // The pause's own wait is not a gap in the schedule.
    if (parts_.pacer) parts_.pacer->RestartSchedule();
    parts_.audio.Pause(false);
}

void EventPump::FollowMenu(MenuHost& menu) {
    menu.Tick();
    switch (menu.TakeRequest()) {
        case MenuHost::Request::kResume:
            parts_.window.HoldPause(false);
            break;
        case MenuHost::Request::kQuit:
            parts_.window.RequestClose();
            break;
        case MenuHost::Request::kNone:
            break;
    }
}
