#include "app/play.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/input_script.h"
#include "app/output_failure.h"
#include "frame/frame_clock.h"
#include "game/shoot_game.h"
#include "game/state_dump.h"
#include "kit/sdl_kit.h"

namespace {

// Where the state dump goes: standard output, a file, or nowhere.
class DumpSink {
  public:
    bool Open(const std::string& path) {
        if (path.empty()) return true;
        if (path == "-") {
            out = &std::cout;
            return true;
        }
        file.open(path, std::ios::out | std::ios::trunc);
        out = &file;
        return file.is_open();
    }
    bool Enabled() const { return out != nullptr; }
    // false once the output refuses (full disk, closed pipe).
    bool Write(const std::string& line) {
        *out << line << '\n';
        return out->good();
    }
    bool Finish() {
        if (out == nullptr) return true;
        out->flush();
        return out->good();
    }

  private:
    std::ofstream file;
    std::ostream* out = nullptr;
};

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
    DumpSink dump;
    if (!dump.Open(options.dumpPath)) {
        std::cerr << "trishot: cannot write the dump file " << options.dumpPath << ": "
                  << SystemErrorText() << '\n';
        return 2;
    }

    SdlKitOptions kitOptions;
    kitOptions.headless = options.headless;
    kitOptions.refreshHz = options.refreshHz;
    kitOptions.seed = options.seed;
    if (script) {
        kitOptions.scriptedPad = [&script] { return script->PadAt(FrameCount); };
        kitOptions.scriptedEscape = [&script] { return script->EscapeAt(FrameCount); };
    } else if (options.headless) {
        // Headless without a script: nothing is ever held.
        kitOptions.scriptedPad = [] { return 0; };
        kitOptions.scriptedEscape = [] { return false; };
    }
    std::string dumpError;  // why the dump stopped taking lines; the run ends then
    kitOptions.quitRequested = [&] {
        if (!dumpError.empty()) return true;
        if (options.frames && FrameCount >= *options.frames) return true;
        return script && script->QuitAt(FrameCount);
    };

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
    game->afterFrame = [&] {
        if (dump.Enabled() && FrameCount % options.dumpEvery == 0) {
            if (!dump.Write(DumpState(*game).dump()) && dumpError.empty()) {
                dumpError = SystemErrorText();
            }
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
    return screenshotFailed ? 2 : 0;
}
