#include "app/play.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/control_channel.h"
#include "app/dump_sink.h"
#include "app/input_script.h"
#include "app/output_failure.h"
#include "app/replay_session.h"
#include "app/settings_file.h"
#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/sdl_kit.h"
#include "kit/sys/utf8_path.h"

namespace {

// The kit could not start: why, and the run's status.
int KitFailed(const std::string& why) {
    std::cerr << "trishot: cannot start: " << why << '\n';
    return 3;
}

// The run's window, sound and keys: the command line wins over the file.
void ApplySettings(const Options& options, const Settings& file, SdlKitOptions& kit) {
    kit.window.fullscreen = options.fullscreen.value_or(file.fullscreen);
    kit.window.scaleMode = file.scaleMode;
    if (options.scaleMode) {
        kit.window.scaleMode =
            *options.scaleMode == "fit" ? KitScaleMode::kFit : KitScaleMode::kInteger;
    }
    if (options.scale) {
        kit.scale = *options.scale;
    } else if (file.width && file.height) {
        kit.window.width = *file.width;
        kit.window.height = *file.height;
    } else if (file.scale) {
        kit.scale = *file.scale;
    }
    kit.musicVolume = file.musicVolume;
    kit.effectsVolume = file.effectsVolume;
    kit.keyBindings = file.keys;
    kit.frameDelayMs = options.frameDelayMs.value_or(file.frameDelayMs);
}

// The community controller mappings a player keeps beside the settings.
std::string ControllerMappingsBeside(const std::string& settingsPath) {
    return (std::filesystem::path(settingsPath).parent_path() / "gamecontrollerdb.txt").string();
}

}  // namespace

int Play(const Options& options) {
    IgnoreOutputSignals();
    std::optional<InputScript> script;
    if (!options.inputPath.empty()) {
        try {
            script = InputScript::Load(options.inputPath);
        } catch (const ScriptError& error) {
            std::cerr << "trishot: " << options.inputPath << ": " << error.message << '\n';
            return 2;
        }
    }
    std::unique_ptr<ControlChannel> control;
    if (!options.controlPath.empty()) {
        std::string error;
        control = ControlChannel::Open(options.controlPath, error);
        if (!control) {
            std::cerr << "trishot: --control " << options.controlPath << ": " << error << '\n';
            return 2;
        }
    }
    DumpSink dump;
    if (!dump.Open(options.dumpPath)) {
        std::cerr << "trishot: cannot write the dump file " << options.dumpPath << ": "
                  << SystemErrorText() << '\n';
        return 2;
    }
    // In lockstep the reader sees an iteration's state before it sends the next keys; a
    // window run's dump is read while it plays (tests watch it through pauses).
    if (control || !options.headless) dump.FlushEachLine();
    ReplaySession replay(options, GameVersion());
    std::string replayError;
    if (!replay.Prepare(replayError)) {
        std::cerr << "trishot: " << replayError << '\n';
        return 2;
    }

    SdlKitOptions kitOptions;
    kitOptions.headless = options.headless;
    kitOptions.refreshHz = options.refreshHz;
    kitOptions.seed = replay.Seed();
    kitOptions.tabFastForward = replay.PlayingBack() && !options.headless;
    if (script) {
        kitOptions.scriptedPad = [&script] { return script->PadAt(FrameCount); };
        kitOptions.scriptedEscape = [&script] { return script->EscapeAt(FrameCount); };
    } else if (control) {
        kitOptions.scriptedPad = [&control] { return control->At(FrameCount).pad; };
        kitOptions.scriptedEscape = [&control] { return control->At(FrameCount).escape; };
    } else if (options.headless) {
        // Headless without a script: nothing is ever held.
        kitOptions.scriptedPad = [] { return 0; };
        kitOptions.scriptedEscape = [] { return false; };
    }
    std::string dumpError;  // why the dump stopped taking lines; the run ends then
    kitOptions.quitRequested = [&] {
        if (!dumpError.empty()) return true;
        if (options.frames && FrameCount >= *options.frames) return true;
        // Asked first thing in every iteration, so this reads its control line.
        if (control && control->At(FrameCount).quit) return true;
        return script && script->QuitAt(FrameCount);
    };
    if (!options.drawAll) {
        // Headless draws only the frames a screenshot will look at.
        kitOptions.frameWanted = [&options] {
            return std::any_of(options.screenshots.begin(), options.screenshots.end(),
                               [](const Screenshot& shot) { return shot.iteration == FrameCount; });
        };
    }

    // The player's settings: window runs only, so headless runs repeat exactly.
    std::optional<SettingsFile> settings;
    if (!options.headless) {
        const std::string path =
            options.settingsPath.empty() ? DefaultSettingsPath() : options.settingsPath;
        if (!path.empty()) settings.emplace(path, std::cerr);
    }
    ApplySettings(options, settings ? settings->Load() : Settings{}, kitOptions);
    if (settings) {
        kitOptions.controllerMappingsFile = ControllerMappingsBeside(settings->Path());
        kitOptions.windowChanged = [&settings](const KitWindowSettings& before,
                                               const KitWindowSettings& after) {
            settings->SetWindow(before, after);
            settings->Save();
        };
    }

    // A window that cannot open at the first flip ends the run as a kit that
    // cannot start: nothing has been played, shown or written yet.
    kitOptions.startFailed = [](const std::string& why) { std::exit(KitFailed(why)); };
    std::unique_ptr<SdlKit> kit = CreateSdlKit(kitOptions);
    InstallKit(&replay.Wrap(*kit));

    auto game = std::make_unique<ShootGame>();
    bool screenshotFailed = false;
    std::vector<bool> taken(options.screenshots.size(), false);
    game->beforeFlip = [&] {
        for (std::size_t i = 0; i < options.screenshots.size(); ++i) {
            const Screenshot& shot = options.screenshots[i];
            if (shot.iteration != FrameCount) continue;
            taken[i] = true;
            if (!kit->SaveScreenshot(shot.path)) {
                std::cerr << "trishot: cannot save the screenshot " << shot.path << ": "
                          << kit->LastError() << '\n';
                screenshotFailed = true;
            }
        }
    };
    std::string line;
    game->afterFrame = [&] {
        if (dump.Enabled() && FrameCount % options.dumpEvery == 0) {
            line.clear();
            AppendStateLine(line, *game, options.dumpDetail);
            if (!dump.Write(line) && dumpError.empty()) dumpError = SystemErrorText();
        }
        replay.AfterFrame(*game);
    };

    game->Run();
    RunOutcome outcome = game->Outcome();
    std::string kitError = kit->LastError();
    const int replayStatus = outcome == RunOutcome::kFinished ? replay.Finish(*game) : 0;
    game.reset();
    InstallKit(nullptr);
    kit.reset();
    if (settings && outcome == RunOutcome::kFinished) settings->Save();

    switch (outcome) {
        case RunOutcome::kKitFailed:
            return KitFailed(kitError);
        case RunOutcome::kAssetFailed:
            return 1;
        case RunOutcome::kFinished:
            break;
    }
    for (std::size_t i = 0; i < options.screenshots.size(); ++i) {
        if (taken[i]) continue;
        const Screenshot& shot = options.screenshots[i];
        std::cerr << "trishot: no screenshot " << shot.path << ": the run ended before iteration "
                  << shot.iteration << '\n';
        screenshotFailed = true;
    }
    if (dumpError.empty() && !dump.Finish()) dumpError = SystemErrorText();
    if (!dumpError.empty()) {
        std::cerr << "trishot: writing the dump "
                  << (options.dumpPath == "-" ? "to standard output" : options.dumpPath)
                  << " failed: " << dumpError
                  << (DiscardPartialOutput(options.dumpPath) ? "; the partial file was removed"
                                                             : "")
                  << '\n';
        return 2;
    }
    if (control && !control->Error().empty()) {
        std::cerr << "trishot: --control " << options.controlPath << ": " << control->Error()
                  << '\n';
        return 2;
    }
    if (replayStatus != 0) return replayStatus;
    return screenshotFailed ? 2 : 0;
}
