// The program frame: start-up, the main loop and the scene state machine.
#pragma once

#include <cstdint>
#include <functional>

// Scene states.
enum SceneState : int {
    kStateNone = 0,
    kStateTitle = 1,
    kStateStage1 = 2,
    kStateGameOver = 3,
    kStateGameClear = 4,
    kStateStage2 = 5,
    kStateStageClear = 6,
    kStatePrologue = 7,
    kStateStage3 = 8,
};

// What Run ended with.
enum class RunOutcome {
    kFinished,     // the main loop ran and ended; the kit was finalised
    kKitFailed,    // InitializeKit failed
    kAssetFailed,  // Load threw; the message was shown
};

class GameFrame {
  public:
    GameFrame() = default;
    virtual ~GameFrame() = default;
    GameFrame(const GameFrame&) = delete;
    GameFrame& operator=(const GameFrame&) = delete;

    // -1 when the kit cannot start; otherwise FinalizeKit's result.
    int Run();
    void ChangeState(int newState);

    int CurrentState() const { return state; }
    RunOutcome Outcome() const { return outcome; }
    // The code Load threw, when Outcome() is kAssetFailed.
    int LoadFailureCode() const { return loadFailureCode; }

    // Observers of the main loop for tools (screenshots, state dumps): called
    // after the scene has drawn, before the flip; and after FrameCount advanced.
    std::function<void()> beforeFlip;
    std::function<void()> afterFrame;

    virtual void Load() {}
    virtual void Reset() {}
    virtual void TitleScene();
    virtual void Stage1Scene() {}
    virtual void GameClearScene();
    virtual void GameOverScene();
    virtual void Stage2Scene() {}
    virtual void StageClearScene();
    virtual void Stage3Scene() {}
    virtual void PrologueScene();

  protected:
    // True on the first frame more than 5000 ms after the state was entered.
    bool TimedSceneOver() const;

    int state = kStateNone;
    int stateStartMs = 0;
    int bigFont = -1;
    int smallFont = -1;

  private:
    void RunScene();
    void MainLoop();

    int stageClearImage = -2;  // -2: not tried yet; -1: missing
    RunOutcome outcome = RunOutcome::kFinished;
    int loadFailureCode = 0;
};
