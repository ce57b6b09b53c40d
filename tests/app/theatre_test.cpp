// The theatre over the recording double: a run is recorded (title, prologue,
// stage 1 up to its boss), then watched through the theatre with scripted
// viewer keys. After any pause, step or seek, the game's state line where the
// theatre holds is byte for byte the one a straight playback had there.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/theatre/theatre.h"
#include "app/theatre/theatre_speeds.h"
#include "frame/frame_clock.h"
#include "frame/sound_table.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/journal/journal_player.h"
#include "kit/journal/journal_recorder.h"
#include "support/recording_kit.h"

namespace {

constexpr long kRecordedFlips = 3500;  // past the first boss's arrival
constexpr int kMsPerFlip = 16;

// The same random numbers for the recording and every playback (the real kit
// draws them from the replay's seed).
std::deque<int> RandomNumbers() {
    std::deque<int> numbers;
    std::uint32_t state = 12345;
    for (int i = 0; i < 400000; ++i) {
        state = state * 1664525u + 1013904223u;
        // Small numbers: the game asks for 0 to max and acts on 0 (an enemy appears).
        numbers.push_back(static_cast<int>((state >> 16) % 24));
    }
    return numbers;
}

void Prepare(RecordingKit& kit) {
    kit.msPerFlip = kMsPerFlip;
    kit.randomValues = RandomNumbers();
    kit.randomDefault = 1;
}

std::vector<StateField> Fields(const ShootGame& game) {
    std::vector<StateField> fields;
    const nlohmann::json state = DumpState(game);
    for (const auto& [name, value] : state.items()) fields.push_back({name, value.dump()});
    return fields;
}

std::string Line(const ShootGame& game) {
    std::string line;
    AppendStateLine(line, game);
    return line;
}

// The recorded run and its state lines, by FrameCount after each iteration.
struct Recording {
    Journal journal;
    std::map<std::uint32_t, std::string> lines;
    std::map<std::uint32_t, int> states;
    std::size_t images = 0;  // handles the run made (pictures and their cuts)
    std::size_t sounds = 0;
};

const Recording& Recorded() {
    static const Recording recording = [] {
        Recording r;
        RecordingKit real;
        Prepare(real);
        // Z on the title, C in the prologue, then fire held, the ship drifting up and down.
        real.padScript = [](std::uint32_t flips) {
            if (flips < 40) return 0;
            if (flips < 44) return kPadButton1;
            if (flips < 200) return flips >= 150 && flips < 154 ? kPadButton3 : 0;
            return kPadButton1 | ((flips / 90) % 2 == 0 ? kPadUp : kPadDown);
        };
        real.closeAtFlip = kRecordedFlips;
        JournalRecorder recorder(real, JournalHeader{});
        ResetFrameGlobals();
        InstallKit(&recorder);
        ShootGame game;
        game.afterFrame = [&] {
            r.lines[FrameCount] = Line(game);
            r.states[FrameCount] = game.CurrentState();
            if (FrameCount % kCheckpointEvery == 0)
                recorder.AfterIteration(FrameCount, Fields(game));
        };
        game.Run();
        recorder.Finish(FrameCount, RunSummary{0, game.lives, game.CurrentState()}, 0);
        InstallKit(nullptr);
        r.journal = recorder.Recorded();
        r.images = real.images.size();
        r.sounds = real.soundPaths.size();
        return r;
    }();
    return recording;
}

// Viewer keys, each given once the game has reached an iteration.
struct Press {
    std::uint32_t from = 0;  // FrameCount at least
    std::vector<ViewerKey> keys;
    bool whilePaused = false;  // only once the theatre holds the game
};

class FakeViewer : public ViewerPort {
  public:
    std::deque<Press> script;
    std::function<void()> onTake;  // each time the theatre asks
    std::function<bool()> paused;
    std::vector<TheatreBarView> bars;
    std::vector<std::pair<int, std::int64_t>> loops;  // PlayLoopFrom
    std::vector<bool> soundPauses;
    RecordingKit* real = nullptr;

    std::vector<ViewerKey> TakeKeys() override {
        if (onTake) onTake();
        if (script.empty()) {
            // Nothing more to press: once paused, the viewer closes the window.
            if (paused()) real->closeAtFlip = 0;
            return {};
        }
        if (FrameCount < script.front().from || (script.front().whilePaused && !paused()))
            return {};
        std::vector<ViewerKey> keys = script.front().keys;
        if (!barSeeks.empty()) {
            barSeek = barSeeks.front();
            barSeeks.pop_front();
        }
        script.pop_front();
        return keys;
    }
    std::optional<double> TakeBarSeek() override { return std::exchange(barSeek, std::nullopt); }
    // A finger along the bar with each press, in the script's order.
    std::deque<double> barSeeks;
    std::optional<double> barSeek;
    void ShowBar(const TheatreBarView& bar) override { bars.push_back(bar); }
    void PauseSound(bool paused) override { soundPauses.push_back(paused); }
    void PlayLoopFrom(int sound, std::int64_t ms) override { loops.push_back({sound, ms}); }
    void NoteInTitle(const std::string&) override {}
    void HandToPlayer() override { ++handedToPlayer; }
    int handedToPlayer = 0;  // the touch controls given back to the player's setting
};

// Where the theatre held the game (paused), and the state line then.
struct Held {
    std::uint64_t shown = 0;
    std::string line;
    bool operator==(const Held&) const = default;
};

// Watches the recording in the theatre as the entry does: a fresh game over
// the replay from its beginning each time the theatre asks for it.
class Watch {
  public:
    explicit Watch(std::deque<Press> script, std::optional<std::uint64_t> startAt = {}) {
        Prepare(real);
        viewer.real = &real;
        viewer.paused = [this] { return theatre->Paused(); };
        viewer.script = std::move(script);
        theatre = std::make_unique<Theatre>(real, viewer, Recorded().journal, startAt);
        viewer.onTake = [this] {
            if (game && theatre->Paused() &&
                (held.empty() || held.back().shown != theatre->Shown()))
                held.push_back({theatre->Shown(), Line(*game)});
        };
    }

    void Run() {
        for (;;) {
            ResetFrameGlobals();
            shownLines.clear();
            JournalPlayer player(theatre->Kit(), Recorded().journal);
            InstallKit(&player);
            game = std::make_unique<ShootGame>();
            game->afterFrame = [&] {
                theatre->AfterIteration(game->CurrentState(), game->InBossFight());
                if (FrameCount % kCheckpointEvery == 0)
                    player.AfterIteration(FrameCount, Fields(*game));
                if (theatre->Drawing()) shownLines[FrameCount - 1] = Line(*game);
            };
            game->Run();
            ++runs;
            if (!theatre->Restarting()) {
                player.Finish(FrameCount, RunSummary{0, game->lives, game->CurrentState()});
                diverged = player.Diverged().has_value();
                stoppedEarly = player.StoppedEarly();
                break;
            }
            theatre->BeginRun();
            game.reset();
        }
        InstallKit(nullptr);
    }

    RecordingKit real;
    FakeViewer viewer;
    std::unique_ptr<Theatre> theatre;
    std::unique_ptr<ShootGame> game;
    std::vector<Held> held;
    std::map<std::uint64_t, std::string> shownLines;  // the last run's, by the shown iteration
    int runs = 0;
    bool diverged = false;
    bool stoppedEarly = false;
};

std::uint64_t Last() {
    return Recorded().journal.header.iterations - 1;
}

// The straight playback's line after iteration `iteration`.
const std::string& StraightLine(std::uint64_t iteration) {
    return Recorded().lines.at(static_cast<std::uint32_t>(iteration + 1));
}

// An iteration in the first boss's fight (stage 1 past 2700 of its frames), or 0.
std::uint64_t BossFight() {
    for (const auto& [frame, line] : Recorded().lines) {
        if (Recorded().states.at(frame) == kStateStage1 &&
            line.find("\"sceneFrames\":2760,") != std::string::npos)
            return frame;
    }
    return 0;
}

// The first iteration of each scene after the title, and one in the boss fight.
std::vector<std::uint64_t> Targets() {
    std::vector<std::uint64_t> targets{0, 1, Last() - 1, Last(), BossFight()};
    int before = 0;
    for (const auto& [frame, state] : Recorded().states) {
        if (state != before && frame > 1) {
            targets.push_back(frame - 1);  // the last of the scene before
            targets.push_back(frame);      // the first of the new one
        }
        before = state;
    }
    return targets;
}

TEST(TheatreRecording, ReachesTheFirstBoss) {
    const Recording& r = Recorded();
    std::set<int> states;
    for (const auto& [frame, state] : r.states) states.insert(state);
    EXPECT_TRUE(states.count(kStateStage1));
    EXPECT_GT(BossFight(), 0u);
}

TEST(Theatre, WatchedStraightThroughShowsEveryFrameAndKeepsTheReplaysChecks) {
    // No key at all: the theatre plays to the end and stays on the last frame
    // until the viewer closes the window; the replay's last answer then ends the game.
    Watch watch(std::deque<Press>{});
    watch.Run();
    EXPECT_FALSE(watch.diverged);
    EXPECT_FALSE(watch.stoppedEarly);
    ASSERT_EQ(watch.held.size(), 1u);
    EXPECT_EQ(watch.held[0].shown, Last());
    EXPECT_EQ(watch.held[0].line, StraightLine(Last()));
    ASSERT_FALSE(watch.viewer.bars.empty());
    EXPECT_TRUE(watch.viewer.bars.back().ended);
    EXPECT_TRUE(watch.viewer.bars.back().paused);
    // The survey, then the run watched.
    EXPECT_EQ(watch.runs, 2);
    ASSERT_EQ(watch.shownLines.size(), Last() + 1);
    for (const auto& [shown, line] : watch.shownLines)
        EXPECT_EQ(line, StraightLine(shown)) << shown;
}

TEST(Theatre, PlayAtTheEndStaysThereAndOnlyTheEndSaysSo) {
    // Space (play) on the last frame: nothing is left to play, the theatre stays.
    Watch watch({{0, {ViewerKey::kSpace}, true}, {0, {ViewerKey::kRight}, true}}, Last());
    watch.Run();
    ASSERT_EQ(watch.held.size(), 1u);
    EXPECT_EQ(watch.held[0].shown, Last());
    EXPECT_FALSE(watch.diverged);
    EXPECT_FALSE(watch.stoppedEarly);
    EXPECT_TRUE(watch.viewer.bars.back().ended);
    // Paused anywhere else is only paused.
    Watch middle(std::deque<Press>{}, 500);
    middle.Run();
    EXPECT_TRUE(middle.viewer.bars.back().paused);
    EXPECT_FALSE(middle.viewer.bars.back().ended);
    EXPECT_FALSE(middle.viewer.bars.back().hints.empty());
}

TEST(Theatre, TheBarNamesTheBossFightOfAStageAndMarksWhereItBegins) {
    const std::uint64_t boss = BossFight();
    struct Case {
        std::uint64_t at;
        const char* scene;
    };
    for (const Case& c :
         {Case{0, "title"}, Case{boss - 200, "stage 1"}, Case{boss, "stage 1: boss"}}) {
        Watch watch(std::deque<Press>{}, c.at);
        watch.Run();
        ASSERT_FALSE(watch.viewer.bars.empty());
        EXPECT_EQ(watch.viewer.bars.back().scene, c.scene) << c.at;
    }
    // A mark where the fight begins, besides each scene's.
    Watch watch(std::deque<Press>{}, boss);
    watch.Run();
    const std::vector<std::uint64_t> marks = watch.theatre->SceneStarts();
    std::uint64_t scenes = 1;
    int before = 0;
    for (const auto& [frame, state] : Recorded().states) {
        if (state != before && frame > 1) ++scenes;
        before = state;
    }
    EXPECT_EQ(marks.size(), scenes + 1);
    EXPECT_TRUE(std::any_of(marks.begin(), marks.end(),
                            [&](std::uint64_t m) { return m > boss - 300 && m <= boss; }));
}

TEST(Theatre, OpensPausedAtEachTargetWithTheStraightPlaybacksState) {
    for (std::uint64_t target : Targets()) {
        Watch watch(std::deque<Press>{}, target);
        watch.Run();
        ASSERT_FALSE(watch.held.empty()) << target;
        EXPECT_EQ(watch.held.front().shown, target);
        EXPECT_EQ(watch.held.front().line, StraightLine(target)) << "at " << target;
        EXPECT_FALSE(watch.diverged) << target;
    }
}

TEST(Theatre, PausesStepsAndSeeksToTheFramesOfAStraightPlayback) {
    const std::uint64_t boss = BossFight();
    const std::uint64_t thirtySeconds = 30000 / kMsPerFlip;
    struct Case {
        const char* what;
        std::optional<std::uint64_t> startAt;
        std::vector<ViewerKey> keys;      // pressed while held there, one at a time
        std::vector<std::uint64_t> held;  // where the theatre held, in order
    };
    using K = ViewerKey;
    const std::vector<Case> cases = {
        {"step forward", 500, {K::kRight, K::kRight}, {500, 501, 502}},
        {"step back", 500, {K::kLeft, K::kLeft, K::kLeft}, {500, 499, 498, 497}},
        {"step back in the boss fight", boss, {K::kLeft, K::kRight}, {boss, boss - 1, boss}},
        {"step back at the start stays", 0, {K::kLeft}, {0}},
        {"step forward at the end stays", Last(), {K::kRight}, {Last()}},
        {"to the start", 800, {K::kHome}, {800, 0}},
        {"to the end", 800, {K::kEnd}, {800, Last()}},
        {"far forward, paused", 100, {K::kPageDown}, {100, 100 + thirtySeconds}},
        {"past the end", Last() - 10, {K::kPageDown}, {Last() - 10, Last()}},
        {"past the start", 100, {K::kPageUp}, {100, 0}},
        {"far back from the boss fight",
         boss,
         {K::kPageUp},
         {boss, boss > thirtySeconds ? boss - thirtySeconds : 0}},
    };
    for (const Case& c : cases) {
        std::deque<Press> script;
        for (ViewerKey key : c.keys) script.push_back({0, {key}, true});
        Watch watch(script, c.startAt);
        watch.Run();
        std::vector<std::uint64_t> held;
        for (const Held& h : watch.held) {
            held.push_back(h.shown);
            EXPECT_EQ(h.line, StraightLine(h.shown)) << c.what << " at " << h.shown;
        }
        // Seeks of a whole number of seconds land within an iteration of their time.
        ASSERT_EQ(held.size(), c.held.size()) << c.what;
        for (std::size_t i = 0; i < held.size(); ++i) {
            EXPECT_LE(held[i], c.held[i] + 1) << c.what;
            EXPECT_GE(held[i] + 1, c.held[i]) << c.what;
        }
        EXPECT_FALSE(watch.diverged) << c.what;
    }
}

// A finger on the bar: the iteration under it, with the state a straight playback has there;
// paused it stays paused, playing it plays on.
TEST(Theatre, ADragAlongTheBarSeeksToTheIterationUnderTheFinger) {
    const std::uint64_t half = static_cast<std::uint64_t>(std::llround(0.5 * Last()));
    Watch watch({{0, {}, true}, {0, {}, true}, {0, {}, true}}, 500);
    watch.viewer.barSeeks = {0.5, 0.0, 0.25};
    watch.Run();
    std::vector<std::uint64_t> held;
    for (const Held& h : watch.held) {
        held.push_back(h.shown);
        EXPECT_EQ(h.line, StraightLine(h.shown)) << h.shown;
    }
    EXPECT_EQ(held, (std::vector<std::uint64_t>{
                        500, half, 0, static_cast<std::uint64_t>(std::llround(0.25 * Last()))}));
    EXPECT_FALSE(watch.diverged);
}

TEST(Theatre, SpaceWhilePlayingPausesThereAndSpaceAgainPlaysOn) {
    Watch watch({{300, {ViewerKey::kSpace}},
                 {0, {}},
                 {0, {}},
                 {0, {ViewerKey::kSpace}},
                 {400, {ViewerKey::kSpace}}});
    watch.Run();
    ASSERT_EQ(watch.held.size(), 2u);
    // Paused at the key with the frame before it on screen; held there through idle asks.
    EXPECT_EQ(watch.held[0].shown, 299u);
    EXPECT_EQ(watch.held[1].shown, 399u);
    for (const Held& h : watch.held) EXPECT_EQ(h.line, StraightLine(h.shown));
    // The sound held while paused, and let go.
    EXPECT_EQ(watch.viewer.soundPauses, (std::vector<bool>{true, false, true}));
}

TEST(Theatre, SeeksWhilePlayingGoFiveSecondsAndPlayOn) {
    const std::uint64_t five = 5000 / kMsPerFlip + 1;  // 312.5 rounds up
    // Space comes with the first frame shown after the seek forward: it pauses there.
    Watch watch(
        {{1000, {ViewerKey::kLeft}}, {1000, {ViewerKey::kRight}}, {1100, {ViewerKey::kSpace}}});
    watch.Run();
    // Back from 999 five seconds, played on to 1000 again, then ahead five seconds.
    ASSERT_EQ(watch.held.size(), 1u);
    EXPECT_EQ(watch.held[0].shown, 999 + five);
    EXPECT_TRUE(watch.shownLines.count(999 - five));
    EXPECT_FALSE(watch.shownLines.count(999 - five - 1)) << "the seek back showed its way there";
    EXPECT_FALSE(watch.shownLines.count(999 + five - 1)) << "the seek forward showed its way there";
    EXPECT_EQ(watch.runs, 3);  // the survey, the first watch, the run again after the seek back
    for (const auto& [shown, line] : watch.shownLines) EXPECT_EQ(line, StraightLine(shown));
}

TEST(Theatre, SpeedsPresentEachFrameSeveralTimesOrOneFrameInSeveral) {
    struct Case {
        ViewerKey key;
        int presents;
        int every;
    };
    const std::vector<Case> cases = {
        {ViewerKey::kDigit1, 4, 1}, {ViewerKey::kDigit2, 2, 1}, {ViewerKey::kDigit3, 1, 1},
        {ViewerKey::kDigit4, 1, 2}, {ViewerKey::kDigit5, 1, 4}, {ViewerKey::kDigit6, 1, 8},
    };
    ASSERT_EQ(kTheatreSpeeds.size(), cases.size());
    for (const Case& c : cases) {
        // The speed from iteration 800; 160 iterations later the flips are counted.
        Watch watch({{800, {c.key}}, {960, {ViewerKey::kSpace}}});
        std::uint32_t flipsAt800 = 0;
        watch.viewer.onTake = [&] {
            if (FrameCount == 800 && flipsAt800 == 0) flipsAt800 = watch.real.flips;
            if (FrameCount >= 960 && watch.theatre->Paused() && watch.held.empty())
                watch.held.push_back({watch.theatre->Shown(), ""});
        };
        watch.Run();
        ASSERT_EQ(watch.held.size(), 1u);
        EXPECT_EQ(watch.theatre->SpeedIndex(),
                  static_cast<int>(c.key) - static_cast<int>(ViewerKey::kDigit1));
        // Frames 800..959 went by; flips counted to the pause, before any held frame was shown
        // again.
        const std::uint32_t iterations = static_cast<std::uint32_t>(watch.held[0].shown) + 1 - 800;
        (void)iterations;
        EXPECT_EQ(kTheatreSpeeds[watch.theatre->SpeedIndex()].presentsPerFrame, c.presents);
        EXPECT_EQ(kTheatreSpeeds[watch.theatre->SpeedIndex()].framesPerPresent, c.every);
        std::size_t shownFrom800 = 0;
        for (const auto& [shown, line] : watch.shownLines)
            shownFrom800 += shown >= 800 && shown < 960;
        EXPECT_EQ(shownFrom800, 160u / static_cast<unsigned>(c.every)) << c.every;
    }
}

TEST(Theatre, ASeekPutsTheMusicWhereTheRunHadItAndLoadsNothingAgain) {
    Watch watch({{0, {ViewerKey::kHome}, true},
                 {0, {ViewerKey::kEnd}, true},
                 {0, {ViewerKey::kHome}, true}},
                1500);
    watch.Run();
    // The survey and three seeks later, the kit has made the handles of one run, no more.
    EXPECT_EQ(watch.runs, 4);
    EXPECT_EQ(watch.real.images.size(), Recorded().images);
    EXPECT_EQ(watch.real.soundPaths.size(), Recorded().sounds);
    EXPECT_EQ(watch.real.Calls("InitializeKit"), 1);
    EXPECT_EQ(watch.real.Calls("FinalizeKit"), 1);
    ASSERT_FALSE(watch.viewer.loops.empty());
    // At 1500 the stage music plays, started on the stage's first iteration.
    const std::uint64_t stageStart = [] {
        for (const auto& [frame, state] : Recorded().states) {
            if (state == kStateStage1) return std::uint64_t{frame};
        }
        return std::uint64_t{0};
    }();
    EXPECT_EQ(watch.viewer.loops.front().first, SoundTable.at(kSoundStageMusic));
    const std::int64_t offset = watch.viewer.loops.front().second;
    EXPECT_GE(offset, static_cast<std::int64_t>((1500 - stageStart - 1) * kMsPerFlip));
    EXPECT_LE(offset, static_cast<std::int64_t>((1500 - stageStart + 1) * kMsPerFlip));
}

}  // namespace

namespace {

// The Practice page's survey at start-up runs the best replay unseen: a media
// file that fails there must not put up a box the real run shows again.
// A watched run holds the touch controls off (a tap is the theatre's); taken over, the player
// plays live, and the controls are the player's again.
TEST(Theatre, OnlyAHandOverGivesThePlayerTheTouchControls) {
    Watch watch({{100, {ViewerKey::kSpace}}, {0, {ViewerKey::kRight}, true}});
    watch.Run();
    EXPECT_EQ(watch.viewer.handedToPlayer, 0);
    watch.theatre->HandOver();
    EXPECT_EQ(watch.viewer.handedToPlayer, 1);
}

TEST(TheatreKitModes, OnlyASeenRunShowsAMessageBox) {
    const struct {
        TheatreKit::Mode mode;
        int boxes;
    } cases[] = {
        {TheatreKit::Mode::kShow, 1},
        {TheatreKit::Mode::kSkipDraw, 1},
        {TheatreKit::Mode::kSeek, 0},
    };
    for (const auto& c : cases) {
        RecordingKit real;
        TheatreKit stage(real);
        stage.SetMode(c.mode);
        stage.ShowMessageBox("caption", "text");
        EXPECT_EQ(real.Calls("ShowMessageBox"), c.boxes) << static_cast<int>(c.mode);
    }
}

}  // namespace
