// Shared set-up of the actor tests: the recording kit, the frame globals and
// a few image arrays with recognisable handles.
#pragma once

#include <gtest/gtest.h>

#include "actors/actor.h"
#include "actors/mover.h"
#include "frame/frame_clock.h"
#include "support/recording_kit.h"

class ActorsTest : public ::testing::Test {
  protected:
    ActorsTest() {
        // Three sets of one image each: growing shots draw sets 0 to 2.
        for (unsigned set = 0; set < 3; ++set) {
            images.AddImage(set, kit.MakeImage("set" + std::to_string(set) + ".png"));
        }
    }

    // S[i] = i: the speeds of an exactly 60 Hz display.
    static void UseWholeSpeeds() {
        for (int i = 0; i < kSpeedTableSize; ++i) SpeedTable[i] = static_cast<float>(i);
    }

    Actor MakeActor(const BaseMover& mover, float x, float y) const {
        Actor actor;
        actor.x = x;
        actor.y = y;
        actor.images = &images;
        actor.life = 1;
        actor.mover = &mover;
        return actor;
    }

    // Image set the handle of a draw belongs to.
    int SetOf(const RecordingKit::Draw& draw) const {
        for (unsigned set = 0; set < images.sets.size(); ++set) {
            if (images.sets[set].handles.at(0) == draw.image) return static_cast<int>(set);
        }
        return -1;
    }

    RecordingKitScope scope;
    RecordingKit& kit = scope.kit;
    ImageSetArray images;
};
