// A loaded ShootGame over the recording kit, with helpers to find images by
// file and to run scene frames by hand.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/frame_clock.h"
#include "frame/sound_table.h"
#include "game/shoot_game.h"
#include "support/recording_kit.h"

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < kSpeedTableSize; ++i) SpeedTable[i] = 0.96f * static_cast<float>(i);
        // GetRandom(30) == 0 starts small enemies; keep them away unless asked for.
        kit().randomDefault = 1;
        game = std::make_unique<ShootGame>();
        game->Load();
    }

    RecordingKit& kit() { return scope.kit; }

    // Handle of an image loaded whole from `path`.
    int ImageOf(const std::string& path) {
        for (const auto& [handle, image] : kit().images) {
            if (image.path == path && image.parent == -1 && image.cell == -1) return handle;
        }
        ADD_FAILURE() << "no image loaded from " << path;
        return -2;
    }

    // Draws of one handle, in order.
    std::vector<RecordingKit::Draw> DrawsOfHandle(int handle) {
        std::vector<RecordingKit::Draw> out;
        for (const auto& d : kit().draws) {
            if (d.image == handle) out.push_back(d);
        }
        return out;
    }

    // Position in kit().draws of the first draw of an image from `path` (any cut), or -1.
    int FirstDrawFrom(const std::string& path) {
        for (std::size_t i = 0; i < kit().draws.size(); ++i) {
            auto it = kit().images.find(kit().draws[i].image);
            if (it != kit().images.end() && it->second.path == path) return static_cast<int>(i);
        }
        return -1;
    }

    // SoundTable index of the music now playing, -1 for none.
    int MusicIndex() {
        for (std::size_t i = 0; i < SoundTable.size(); ++i) {
            if (SoundTable[i] == CurrentMusic) return static_cast<int>(i);
        }
        return -1;
    }

    // Times SoundTable[index] was started once (effects).
    int EffectPlays(int index) {
        int n = 0;
        for (const auto& s : kit().sounds) {
            if (!s.stop && s.type == kPlayOnce && s.sound == SoundTable[index]) ++n;
        }
        return n;
    }

    // The title sets the new-game values; the prologue's C enters stage 1.
    void StartGame() {
        game->ChangeState(kStateTitle);
        game->TitleScene();
        game->ChangeState(kStatePrologue);
        kit().pad = kPadButton3;
        game->PrologueScene();
        kit().pad = 0;
    }

    // One main-loop iteration's scene call, then the clock and the counter move on.
    void RunFrame() {
        static const std::map<int, void (ShootGame::*)()> kHandlers = {
            {kStateTitle, &ShootGame::TitleScene},
            {kStateStage1, &ShootGame::Stage1Scene},
            {kStateGameOver, &ShootGame::GameOverScene},
            {kStateGameClear, &ShootGame::GameClearScene},
            {kStateStage2, &ShootGame::Stage2Scene},
            {kStateStageClear, &ShootGame::StageClearScene},
            {kStatePrologue, &ShootGame::PrologueScene},
            {kStateStage3, &ShootGame::Stage3Scene},
        };
        auto it = kHandlers.find(game->CurrentState());
        if (it != kHandlers.end()) (game.get()->*(it->second))();
        FrameCount += 1;
        kit().nowMs += kit().msPerFlip;
    }

    Actor& Hero() { return game->player.heroList.First(); }

    RecordingKitScope scope;
    std::unique_ptr<ShootGame> game;
};
