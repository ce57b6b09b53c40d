// The Practice page's scenes: where stage 1, the first boss, stage 2, the
// second boss, stage 3 and the last boss began in a run, found by watching
// the game iteration by iteration, and a replay re-simulated unseen to list them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/practice_source.h"
#include "kit/journal/journal.h"

class ShootGame;
class TheatreKit;

// What the watch needs of the game after an iteration: its scene, and where
// that scene's boss is in its fight (0, 0 outside the stages).
struct ScenePoint {
    int state = 0;
    int bossPhase = 0;
    int bossCountdown = 0;
};

ScenePoint PointOf(const ShootGame& game);

class SceneWatch {
  public:
    // After iteration `iteration - 1` was played (the game's FrameCount then).
    void After(const ScenePoint& point, std::uint64_t iteration,
               std::vector<PracticeScene>& scenes);

  private:
    int scene_ = 0;
    std::pair<int, int> bossAtStart_;
    bool bossSeen_ = false;
};

// Re-simulates `replay` over `stage` (drawing, presenting and sound off) and
// lists the scenes it reached; false with why when it diverges. The stage is
// left rewound, in the mode it had, and the kit installed before is again.
bool SurveyScenes(TheatreKit& stage, const Journal& replay, std::vector<PracticeScene>& scenes,
                  std::string& why);
