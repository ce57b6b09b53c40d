#include "app/play.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "app/control_channel.h"
#include "app/dump_sink.h"
#include "app/input_script.h"
#include "app/menu_settings.h"
#include "app/output_failure.h"
#include "app/practice_source.h"
#include "app/replay_folder.h"
#include "app/replay_session.h"
#include "app/scene_survey.h"
#include "app/screenshot_key.h"
#include "app/settings_file.h"
#include "app/theatre/seeded_random_kit.h"
#include "app/theatre/theatre.h"
#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/sdl_kit.h"
#include "kit/sys/utf8_path.h"

namespace {

// The kit could not start: why, and the run's status.
ExitStatus KitFailed(const std::string& why) {
    std::cerr << "trishot: cannot start: " << why << '\n';
    return ExitStatus::kKitFailed;
}

// The run's window, sound and keys: the command line wins over the file.
void ApplySettings(const Options& options, const Settings& file, SdlKitOptions& kit) {
    KitWindowSettings& window = kit.window.settings;
    window.fullscreen = options.fullscreen.value_or(file.fullscreen);
    window.scaleMode = file.scaleMode;
    if (options.scaleMode) {
        window.scaleMode =
            *options.scaleMode == "fit" ? KitScaleMode::kFit : KitScaleMode::kInteger;
    }
    if (options.scale) {
        kit.window.scale = *options.scale;
    } else if (file.width && file.height) {
        window.width = *file.width;
        window.height = *file.height;
    } else if (file.scale) {
        kit.window.scale = *file.scale;
    }
    kit.player.musicVolume = file.musicVolume;
    kit.player.effectsVolume = file.effectsVolume;
    kit.player.touch = {file.touchControls, file.touchSize, file.touchOpacity};
    kit.player.keyBindings = file.keys;
    kit.player.buttonBindings = file.buttons;
    kit.window.frameDelayMs = options.frameDelayMs.value_or(file.frameDelayMs);
}

// The community controller mappings a player keeps beside the settings.
std::string ControllerMappingsBeside(const std::string& settingsPath) {
    return (std::filesystem::path(settingsPath).parent_path() / "gamecontrollerdb.txt").string();
}

// The scenes where the player is in play: a device lost there pauses the game.
bool IsStageState(int state) {
    constexpr int kStages[] = {kStateStage1, kStateStage2, kStateStage3};
    return std::find(std::begin(kStages), std::end(kStages), state) != std::end(kStages);
}

// One run, step by step, in the order Play takes them. A step that refuses
// the run has said why on stderr and gives the status. The kit's callbacks
// point into the run, so it never moves.
class Run {
  public:
    explicit Run(const Options& options)
        : options_(options),
          taken_(options.screenshots.size(), false),
          replay_(options, GameVersion()) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The input script or the control channel the options name.
    std::optional<ExitStatus> OpenInputs() {
        if (!options_.inputPath.empty()) {
            try {
                script_ = InputScript::Load(options_.inputPath);
            } catch (const ScriptError& error) {
                std::cerr << "trishot: " << options_.inputPath << ": " << error.message << '\n';
                return ExitStatus::kBadInput;
            }
        }
        if (options_.controlPath.empty()) return std::nullopt;
        std::string error;
        control_ = ControlChannel::Open(options_.controlPath, error);
        if (control_) return std::nullopt;
        std::cerr << "trishot: --control " << options_.controlPath << ": " << error << '\n';
        return ExitStatus::kBadInput;
    }

    // The state dump (screenshots are taken as the run goes).
    std::optional<ExitStatus> OpenSinks() {
        if (!dump_.Open(options_.dumpPath)) {
            std::cerr << "trishot: cannot write the dump file " << options_.dumpPath << ": "
                      << SystemErrorText() << '\n';
            return ExitStatus::kBadInput;
        }
        // In lockstep the reader sees an iteration's state before it sends the next keys; a
        // window run's dump is read while it plays (tests watch it through pauses).
        if (control_ || !options_.headless) dump_.FlushEachLine();
        return std::nullopt;
    }

    // The replay to play back, or the recording of this run.
    std::optional<ExitStatus> PrepareReplay() {
        std::string error;
        if (replay_.Prepare(error)) return std::nullopt;
        std::cerr << "trishot: " << error << '\n';
        return ExitStatus::kBadInput;
    }

    // What the command line asks of the kit: its mode, its seed, who holds the keys.
    SdlKitOptions KitOptions();

    // The player's settings: window runs only, so headless runs repeat exactly.
    void ApplyPlayerSettings(SdlKitOptions& kit);

    // The kit, behind the replay's journal when there is one.
    void StartKit(SdlKitOptions kitOptions) {
        // A window that cannot open at the first flip ends the run as a kit that
        // cannot start: nothing has been played, shown or written yet.
        kitOptions.window.startFailed = [](const std::string& why) {
            std::exit(ExitCode(KitFailed(why)));
        };
        kit_ = CreateSdlKit(kitOptions);
        // A window run plays over a kit that can start the game again (back to a mark).
        if (!options_.headless && !replay_.PlayingBack() && !options_.takeOverAt) {
            stage_.emplace(*kit_);
            InstallKit(&replay_.Wrap(*stage_));
        } else {
            InstallKit(&replay_.Wrap(*kit_));
        }
        if (options_.headless) return;
        FindPractice();
        shots_.emplace(
            DefaultScreenshotFolder(),
            [this](const std::string& path, std::string& error) {
                if (kit_->SaveScreenshot(path)) return true;
                error = kit_->LastError();
                return false;
            },
            kit_->Viewer(), std::cerr);
        if (!replay_.PlayingBack()) return;
        // A replay watched in a window plays in the theatre, which stands
        // between the replaying kit and the real one.
        theatre_.emplace(*kit_, kit_->Viewer(), *replay_.Replay(), options_.startAt);
        theatre_->screenshot = [this](std::uint64_t iteration) { shots_->Take(iteration); };
        InstallKit(&replay_.Rewind(theatre_->Kit()));
    }

    // --start-at within the replay.
    std::optional<ExitStatus> CheckStart() {
        const Journal* replay = replay_.Replay();
        if (!options_.startAt || !replay || *options_.startAt < replay->header.iterations)
            return std::nullopt;
        std::cerr << "trishot: --start-at " << *options_.startAt
                  << ": the replay's last iteration is "
                  << (replay->header.iterations > 0 ? replay->header.iterations - 1 : 0) << '\n';
        return ExitStatus::kBadInput;
    }

    // The game, until it ends; then the kit stops and the settings are kept.
    void PlayGame();

    // How the run ended, with the outputs it leaves checked.
    ExitStatus Status();

  private:
    void TakeScreenshots();
    // The viewer's keys in a window run: F12 saves the frame just shown, F5
    // sets a mark, F9 ends the game's run to go back to it.
    void TakeViewerKeys();
    // The kit the game starts again over, in a window run.
    TheatreKit* Stage() {
        if (theatre_) return &theatre_->Kit();
        if (stage_) return &*stage_;
        return replay_.Quiet();
    }
    // After a run the game ended to start again: true when it starts again.
    bool StartAgain();
    // The Practice page's replay, found once as the run starts (the menu cannot run the game).
    void FindPractice();

    const Options& options_;
    std::optional<InputScript> script_;
    std::unique_ptr<ControlChannel> control_;
    DumpSink dump_;
    std::string dumpError_;  // why the dump stopped taking lines; the run ends then
    std::vector<bool> taken_;
    bool screenshotFailed_ = false;
    ReplaySession replay_;
    std::optional<ScreenshotKey> shots_;
    std::optional<Theatre> theatre_;
    std::optional<TheatreKit> stage_;  // a window run's own, without a theatre
    bool backToMark_ = false;
    PracticeSource practice_;
    std::optional<std::size_t> practiceChosen_;
    std::uint32_t dumpedUpTo_ = 0;  // a theatre's runs again write no line twice
    std::optional<SettingsFile> settings_;
    std::unique_ptr<SdlKit> kit_;
    std::unique_ptr<ShootGame> game_;
    RunOutcome outcome_ = RunOutcome::kFinished;
    std::string kitError_;
    ExitStatus replayStatus_ = ExitStatus::kNormalEnd;
};

SdlKitOptions Run::KitOptions() {
    SdlKitOptions kit;
    kit.headless.on = options_.headless;
    kit.headless.refreshHz = options_.refreshHz;
    kit.seed = replay_.Seed();
    kit.window.tabFastForward = replay_.PlayingBack() && !options_.headless;
    // Before a takeover the replay holds the keys: a script's Escape and quit
    // wait for it, and the control channel reads its first line at it.
    if (script_) {
        kit.scriptedPad = [this] { return script_->PadAt(FrameCount); };
        kit.scriptedEscape = [this] {
            return !replay_.BeforeTakeover() && script_->EscapeAt(FrameCount);
        };
    } else if (control_) {
        kit.scriptedPad = [this] { return control_->At(FrameCount).pad; };
        kit.scriptedEscape = [this] {
            return !replay_.BeforeTakeover() && control_->At(FrameCount).escape;
        };
    } else if (options_.headless) {
        // Headless without a script: nothing is ever held.
        kit.scriptedPad = [] { return 0; };
        kit.scriptedEscape = [] { return false; };
    }
    if (!options_.headless && !replay_.PlayingBack()) {
        kit.player.practiceView = [this](MenuValues& values) { ShowPractice(practice_, values); };
        kit.player.practiceChosen = [this](int scene) {
            if (scene < 0 || static_cast<std::size_t>(scene) >= practice_.scenes.size() || !Stage())
                return;
            // The game's run ends at the next iteration's start; PlayGame starts it at the scene.
            practiceChosen_ = static_cast<std::size_t>(scene);
            Stage()->SetRestarting(true);
            Stage()->processMessage = [] { return -1; };
        };
    }
    // Only a run the player holds pauses for a lost controller or a sleep.
    if (!options_.headless && !script_ && !control_ && !replay_.PlayingBack()) {
        kit.stagePlaying = [this] { return game_ && IsStageState(game_->CurrentState()); };
    }
    // The touch controls' C button shows where the scene reads C.
    kit.sceneUsesC = [this] {
        constexpr int kScenesWithC[] = {kStatePrologue, kStateStage3};
        const int state = game_ ? game_->CurrentState() : -1;
        return std::find(std::begin(kScenesWithC), std::end(kScenesWithC), state) !=
               std::end(kScenesWithC);
    };
    kit.quitRequested = [this] {
        if (!dumpError_.empty()) return true;
        if (options_.frames && FrameCount >= *options_.frames) return true;
        if (replay_.BeforeTakeover()) return false;
        // Asked first thing in every iteration, so this reads its control line.
        if (control_ && control_->At(FrameCount).quit) return true;
        return script_ && script_->QuitAt(FrameCount);
    };
    if (!options_.drawAll) {
        // Headless draws only the frames a screenshot will look at.
        kit.headless.frameWanted = [this] {
            return std::any_of(options_.screenshots.begin(), options_.screenshots.end(),
                               [](const Screenshot& shot) { return shot.iteration == FrameCount; });
        };
    }
    return kit;
}

void Run::ApplyPlayerSettings(SdlKitOptions& kit) {
    if (!options_.headless) {
        const std::string path =
            options_.settingsPath.empty() ? DefaultSettingsPath() : options_.settingsPath;
        if (!path.empty()) settings_.emplace(path, std::cerr);
    }
    ApplySettings(options_, settings_ ? settings_->Load() : Settings{}, kit);
    // A watched run is the theatre's: a tap there pauses it, and no touch controls show
    // until Return hands it to the player.
    kit.player.watching = replay_.PlayingBack();
    if (!settings_) return;
    kit.player.controllerMappingsFile = ControllerMappingsBeside(settings_->Path());
    kit.window.changed = [this](const KitWindowSettings& before, const KitWindowSettings& after) {
        settings_->SetWindow(before, after);
        settings_->Save();
    };
    // Each change made in the pause menu is kept at once.
    kit.player.changed = [this](const MenuValues& before, const MenuValues& after) {
        SaveMenuChange(*settings_, before, after);
    };
    kit.player.saveFailure = [this] { return settings_->TakeWriteFailure(); };
}

void Run::PlayGame() {
    std::string line;
    for (;;) {
        game_ = std::make_unique<ShootGame>();
        game_->beforeFlip = [this] {
            if (!theatre_ || theatre_->Drawing()) TakeScreenshots();
        };
        game_->afterFrame = [this, &line] {
            if (dump_.Enabled() && FrameCount % options_.dumpEvery == 0 &&
                FrameCount > dumpedUpTo_ && !(theatre_ && theatre_->Surveying())) {
                dumpedUpTo_ = FrameCount;
                line.clear();
                AppendStateLine(line, *game_, options_.dumpDetail);
                if (!dump_.Write(line) && dumpError_.empty()) dumpError_ = SystemErrorText();
            }
            replay_.AfterFrame(*game_);
            if (theatre_ && !theatre_->HandedOver()) {
                theatre_->AfterIteration(game_->CurrentState(), game_->InBossFight());
            } else if (shots_) {
                TakeViewerKeys();
            }
        };
        game_->Run();
        if (StartAgain()) continue;
        if (!theatre_ || theatre_->HandedOver() || !theatre_->Restarting()) break;
        // A seek back: the same run again from its beginning.
        ResetFrameGlobals();
        InstallKit(&replay_.Rewind(theatre_->Kit()));
        theatre_->BeginRun();
    }
    outcome_ = game_->Outcome();
    kitError_ = kit_->LastError();
    if (outcome_ == RunOutcome::kFinished) replayStatus_ = replay_.Finish(*game_);
    game_.reset();
    InstallKit(nullptr);
    kit_.reset();
    if (settings_ && outcome_ == RunOutcome::kFinished) settings_->Save();
}

void Run::TakeViewerKeys() {
    ViewerPort& port = kit_->Viewer();
    for (ViewerKey key : port.TakeKeys()) {
        if (key == ViewerKey::kScreenshot) {
            shots_->Take(FrameCount - 1);
        } else if (key == ViewerKey::kMark && Stage()) {
            port.NoteInTitle(replay_.SetMark() ? "mark set" : "no mark: this run is not recorded");
        } else if (key == ViewerKey::kBackToMark && Stage() && !backToMark_) {
            if (!replay_.HasMark()) {
                port.NoteInTitle("no mark yet");
                continue;
            }
            // The game's run ends at the next iteration's start; PlayGame starts it again.
            backToMark_ = true;
            Stage()->SetRestarting(true);
            Stage()->processMessage = [] { return -1; };
        }
    }
}

void Run::FindPractice() {
    TheatreKit* stage = Stage();
    const std::string folder = DefaultReplayFolder();
    if (!stage || folder.empty()) return;
    practice_ = FindPracticeSource(
        folder, GameVersion(),
        [stage](const Journal& replay, std::vector<PracticeScene>& scenes, std::string& why) {
            return SurveyScenes(*stage, replay, scenes, why);
        });
}

bool Run::StartAgain() {
    if (practiceChosen_) {
        const PracticeScene& scene = practice_.scenes[*practiceChosen_];
        practiceChosen_.reset();
        ResetFrameGlobals();
        InstallKit(&replay_.Practise(*Stage(), kit_->Viewer(), practice_.path, practice_.replay,
                                     scene.iteration));
        dumpedUpTo_ =
            std::min<std::uint32_t>(dumpedUpTo_, static_cast<std::uint32_t>(scene.iteration));
        return true;
    }
    if (theatre_ && theatre_->TakingOver()) {
        const std::uint64_t at = *theatre_->TakingOver();
        theatre_->HandOver();
        ResetFrameGlobals();
        InstallKit(&replay_.TakeOverWatched(theatre_->Kit(), kit_->Viewer(), at));
        return true;
    }
    if (!backToMark_) return false;
    backToMark_ = false;
    ResetFrameGlobals();
    InstallKit(&replay_.BackToMark(*Stage(), kit_->Viewer()));
    // The lines of the path played from the mark on are written again.
    dumpedUpTo_ =
        std::min<std::uint32_t>(dumpedUpTo_, static_cast<std::uint32_t>(replay_.MarkIteration()));
    return true;
}

void Run::TakeScreenshots() {
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
        const Screenshot& shot = options_.screenshots[i];
        if (shot.iteration != FrameCount) continue;
        taken_[i] = true;
        if (!kit_->SaveScreenshot(shot.path)) {
            std::cerr << "trishot: cannot save the screenshot " << shot.path << ": "
                      << kit_->LastError() << '\n';
            screenshotFailed_ = true;
        }
    }
}

ExitStatus Run::Status() {
    switch (outcome_) {
        case RunOutcome::kKitFailed:
            return KitFailed(kitError_);
        case RunOutcome::kAssetFailed:
            return ExitStatus::kMediaFailed;
        case RunOutcome::kFinished:
            break;
    }
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
        if (taken_[i]) continue;
        const Screenshot& shot = options_.screenshots[i];
        std::cerr << "trishot: no screenshot " << shot.path << ": the run ended before iteration "
                  << shot.iteration << '\n';
        screenshotFailed_ = true;
    }
    if (dumpError_.empty() && !dump_.Finish()) dumpError_ = SystemErrorText();
    if (!dumpError_.empty()) {
        std::cerr << "trishot: writing the dump "
                  << (options_.dumpPath == "-" ? "to standard output" : options_.dumpPath)
                  << " failed: " << dumpError_
                  << (DiscardPartialOutput(options_.dumpPath) ? "; the partial file was removed"
                                                              : "")
                  << '\n';
        return ExitStatus::kBadInput;
    }
    if (control_ && !control_->Error().empty()) {
        std::cerr << "trishot: --control " << options_.controlPath << ": " << control_->Error()
                  << '\n';
        return ExitStatus::kBadInput;
    }
    if (replayStatus_ != ExitStatus::kNormalEnd) return replayStatus_;
    return screenshotFailed_ ? ExitStatus::kBadInput : ExitStatus::kNormalEnd;
}

}  // namespace

ExitStatus Play(const Options& options) {
    IgnoreOutputSignals();
    Run run(options);
    if (auto refused = run.OpenInputs()) return *refused;
    if (auto refused = run.OpenSinks()) return *refused;
    if (auto refused = run.PrepareReplay()) return *refused;
    SdlKitOptions kit = run.KitOptions();
    run.ApplyPlayerSettings(kit);
    run.StartKit(kit);
    if (auto refused = run.CheckStart()) return *refused;
    run.PlayGame();
    return run.Status();
}
