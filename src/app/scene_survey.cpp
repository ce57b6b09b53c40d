/*
 * Recognises the stage and boss a game is in, notices when either begins, and runs a whole journal
 * through the game to collect those moments. After each iteration SurveyScenes takes a snapshot
 * with PointOf and hands it to SceneWatch; at checkpoint iterations it also gives the player the
 * dumped game state. The installed kit and the frame globals are shared by the whole program, so
 * they are set before the game is built and put back once it is gone.
 */
#include "app/scene_survey.h"

#include <nlohmann/json.hpp>

#include "app/theatre/seeded_random_kit.h"
#include "app/theatre/theatre_kit.h"
#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/journal/journal_player.h"

namespace {

struct Stage {
    int state;
    const char* name;
    const char* bossName;
    const BossController& (*boss)(const ShootGame&);
};

const Stage kStages[] = {
    {kStateStage1, "stage 1", "first boss",
     [](const ShootGame& g) -> const BossController& { return g.firstBoss; }},
    {kStateStage2, "stage 2", "second boss",
     [](const ShootGame& g) -> const BossController& { return g.secondBoss; }},
    {kStateStage3, "stage 3", "last boss",
     [](const ShootGame& g) -> const BossController& { return g.lastBoss; }},
};

const Stage* Find(int state) {
    for (const Stage& stage : kStages)
        if (stage.state == state) return &stage;
    return nullptr;
}

// Each scene once, the first time the run reaches it, in the game's order.
void Add(const char* name, std::uint64_t iteration, std::vector<PracticeScene>& scenes) {
    for (const PracticeScene& scene : scenes)
        if (scene.name == name) return;
    scenes.push_back({name, iteration});
}

}  // namespace

ScenePoint PointOf(const ShootGame& game) {
    const int state = game.CurrentState();
    const Stage* stage = Find(state);
    if (!stage) return {state, 0, 0};
    const BossController& boss = stage->boss(game);
    return {state, boss.phaseIndex, boss.phaseCountdown};
}

void SceneWatch::After(const ScenePoint& point, std::uint64_t iteration,
                       std::vector<PracticeScene>& scenes) {
    const Stage* stage = Find(point.state);
    const std::pair<int, int> boss{point.bossPhase, point.bossCountdown};
    // A change of scene ends the check for this iteration: the boss's phase and countdown seen now
    // are only the baseline. The fight counts as begun when a later iteration shows either one
    // changed.
    if (point.state != scene_) {
        scene_ = point.state;
        if (stage) {
            Add(stage->name, iteration, scenes);
            bossAtStart_ = boss;
            bossSeen_ = false;
        }
        return;
    }
    if (!stage || bossSeen_ || boss == bossAtStart_) return;
    // The boss began to move in the iteration just done: that is the fight's first.
    bossSeen_ = true;
    // If FrameCount is 501 when the boss has first moved, iteration 500 moved it, so 500 is
    // listed. A stage is listed at 501 instead, the first iteration played wholly in it.
    Add(stage->bossName, iteration - 1, scenes);
}

bool SurveyScenes(TheatreKit& stage, const Journal& replay, std::vector<PracticeScene>& scenes,
                  std::string& why) {
    const TheatreKit::Mode mode = stage.CurrentMode();
    KitBackend* installed = InstalledKit();
    stage.Rewind();
    stage.SetMode(TheatreKit::Mode::kSeek);
    stage.SetRestarting(true);
    stage.processMessage = [] { return 0; };
    SeededRandomKit random(stage, replay.header.seed);
    JournalPlayer player(random, replay);
    ResetFrameGlobals();
    InstallKit(&player);
    {
        // The block destroys the game while the player is still the installed kit.
        ShootGame game;
        SceneWatch watch;
        game.afterFrame = [&] {
            watch.After(PointOf(game), FrameCount, scenes);
            if (FrameCount % kCheckpointEvery != 0) return;
            std::vector<StateField> fields;
            const nlohmann::json state = DumpState(game);
            for (const auto& [name, value] : state.items()) fields.push_back({name, value.dump()});
            player.AfterIteration(FrameCount, fields);
        };
        game.Run();
    }
    InstallKit(installed);
    stage.processMessage = {};
    stage.Rewind();
    stage.SetMode(mode);
    ResetFrameGlobals();
    if (!player.Diverged()) return true;
    // The scenes found before the divergence stay in `scenes`.
    why = "it diverges at iteration " + std::to_string(player.Diverged()->iteration);
    return false;
}
