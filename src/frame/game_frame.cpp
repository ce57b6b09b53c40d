/*
 * Starts the kit, loads the media and runs the main loop, which draws one scene per frame
 * according to state. Scenes move on by calling ChangeState, which also stamps the start time that
 * the timed scenes measure against. The new scene is first drawn on the next pass of the loop,
 * since RunScene has already chosen the current one.
 */
#include "frame/game_frame.h"

#include <cstdio>
#include <cstring>

#include "frame/frame_clock.h"
#include "kit/kit.h"

namespace {

constexpr int kTimedSceneMs = 5000;
constexpr const char* kFileErrorCaption = "メッセージ";
constexpr const char* kFileErrorText = "ファイル読み込みエラー";
constexpr const char* kStageClearCaptionPath = "media\\STAGECLEAR.png";
constexpr const char* kDefaultPrologueText = "GAMECLEAR";

}  // namespace

int GameFrame::Run() {
    ChangeWindowMode(1);
    if (InitializeKit() == -1) {
        outcome = RunOutcome::kKitFailed;
        return -1;
    }
    SetDrawTarget(kDrawTargetBack);
    // Needs the running kit for its flips, and must precede Load because loading a boss asks
    // IsHalfMode.
    CalibrateSpeed();
    bigFont = CreateFontToHandle(nullptr, 100, 9, 1, -1, -1, 0, -1, -1);
    smallFont = CreateFontToHandle(nullptr, 32, 9, 0, -1, -1, 0, -1, -1);
    try {
        Load();
    } catch (int code) {
        // Run returns 0 here, so a caller has to read outcome and loadFailureCode to recognise a
        // failed load.
        outcome = RunOutcome::kAssetFailed;
        loadFailureCode = code;
        const char* path = LastLoadFailure();
        std::fprintf(stderr, "trishot: cannot load media file: %s\n",
                     path[0] != '\0' ? path : "(unknown)");
        ShowMessageBox(kFileErrorCaption, kFileErrorText);
        // The kit is left as it is: the process ends next and releases it all.
        return 0;
    }
    ChangeState(kStateTitle);
    MainLoop();
    outcome = RunOutcome::kFinished;
    return FinalizeKit();
}

void GameFrame::MainLoop() {
    for (;;) {
        // Both exits are tested before drawing, so a closing frame is neither flipped nor counted.
        if (ProcessMessage() != 0) break;
        if (IsKeyPressed(kKeyEscape)) break;
        ClearScreen();
        RunScene();
        // Runs when the scene is fully drawn but not yet shown; afterFrame runs with FrameCount
        // already raised.
        if (beforeFlip) beforeFlip();
        FlipScreen();
        FrameCount += 1;
        if (afterFrame) afterFrame();
    }
}

void GameFrame::RunScene() {
    switch (state) {
        case kStateTitle:
            TitleScene();
            break;
        case kStateStage1:
            Stage1Scene();
            break;
        case kStateGameOver:
            GameOverScene();
            break;
        case kStateGameClear:
            GameClearScene();
            break;
        case kStateStage2:
            Stage2Scene();
            break;
        case kStateStageClear:
            StageClearScene();
            break;
        case kStatePrologue:
            PrologueScene();
            break;
        case kStateStage3:
            Stage3Scene();
            break;
        default:
            break;  // no scene: the frame is cleared and flipped
    }
}

void GameFrame::ChangeState(int newState) {
    // Asking for the current state changes nothing, so it does not restart the timer.
    if (state == newState) return;
    state = newState;
    stateStartMs = GetTimeMs();
    // Reset belongs to entering stage 1 alone; stages 2 and 3 carry on with what the game holds by
    // then.
    if (state == kStateStage1) Reset();
}

bool GameFrame::TimedSceneOver() const {
    // Signed 32-bit difference, so a clock wrap does not end a scene early.
    std::int32_t elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetTimeMs()) -
                                                     static_cast<std::uint32_t>(stateStartMs));
    // Strictly greater: 5000 ms still shows the scene, 5001 ends it.
    return elapsed > kTimedSceneMs;
}

void GameFrame::TitleScene() {
    if (GetPadInput(kPadKeyAndPad1) & kPadButton1) ChangeState(kStatePrologue);
}

void GameFrame::GameClearScene() {
    if (TimedSceneOver()) ChangeState(kStateTitle);
}

void GameFrame::GameOverScene() {
    if (TimedSceneOver()) ChangeState(kStateTitle);
}

void GameFrame::StageClearScene() {
    // Loaded on first use and kept; a missing caption is not an error.
    if (stageClearImage == -2) stageClearImage = LoadImageFile(kStageClearCaptionPath);
    // A failed load stores -1, so the file is tried once, nothing is drawn and the scene still
    // runs its time.
    if (stageClearImage >= 0) DrawImage(0, 140, stageClearImage, 1);
    if (TimedSceneOver()) ChangeState(kStateStage2);
}

void GameFrame::PrologueScene() {
    int width = GetTextWidthWithFont(
        kDefaultPrologueText, static_cast<int>(std::strlen(kDefaultPrologueText)), bigFont, 0);
    // Centres the text on x = 320: a width of 300 starts at 170.
    DrawTextWithFont(320 - width / 2, 160, kDefaultPrologueText, MakeColor(0, 255, 255), bigFont, 0,
                     0);
    // Entering stage 1 this way also resets the game.
    if (TimedSceneOver()) ChangeState(kStateStage1);
}
