#include "app/play.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/control_channel.h"
#include "app/dump_sink.h"
#include "app/input_script.h"
#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/sdl_kit.h"

int Play(const Options& options) {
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
        std::cerr << "trishot: cannot write the dump file " << options.dumpPath << '\n';
        return 2;
    }
    // In lockstep the reader sees an iteration's state before it sends the next keys.
    if (control) dump.FlushEachLine();

    SdlKitOptions kitOptions;
    kitOptions.headless = options.headless;
    kitOptions.refreshHz = options.refreshHz;
    kitOptions.seed = options.seed;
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
    kitOptions.quitRequested = [&] {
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

    std::unique_ptr<SdlKit> kit = CreateSdlKit(kitOptions);
    InstallKit(kit.get());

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
            dump.Write(line);
        }
    };

    game->Run();
    RunOutcome outcome = game->Outcome();
    std::string kitError = kit->LastError();
    game.reset();
    InstallKit(nullptr);
    kit.reset();

    switch (outcome) {
        case RunOutcome::kKitFailed:
            std::cerr << "trishot: cannot start: " << kitError << '\n';
            return 3;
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
    if (!dump.Finish()) {
        std::cerr << "trishot: writing the dump failed\n";
        return 2;
    }
    if (control && !control->Error().empty()) {
        std::cerr << "trishot: --control " << options.controlPath << ": " << control->Error()
                  << '\n';
        return 2;
    }
    return screenshotFailed ? 2 : 0;
}
