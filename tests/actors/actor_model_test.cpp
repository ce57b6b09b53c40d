/*
 * Pins down rules the actors share: which image of a set a frame shows, how image arrays grow, how
 * draws cut positions to whole pixels, and what one pass over an actor list does. The tests set
 * the globals FrameCount and SpeedTable directly, before the call that reads them, and find the
 * results in the draws kept by the recording kit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actors/actor.h"
#include "actors/mover.h"
#include "actors_fixture.h"
#include "frame/frame_clock.h"

namespace {

using ActorModelTest = ActorsTest;

TEST_F(ActorModelTest, OneImageIsShownInEveryFrameWhateverThePeriod) {
    ImageSetArray single;
    single.AddImage(0, 42);
    single.SetPeriod(0, 6);
    for (FrameCount = 0; FrameCount < 50; ++FrameCount) {
        EXPECT_EQ(CurrentImage(single, 0), 42) << "frame " << FrameCount;
    }
}

TEST_F(ActorModelTest, FourImagesWithPeriodFourCycleEverySixteenFrames) {
    ImageSetArray anim;
    for (int h : {10, 11, 12, 13}) anim.AddImage(0, h);
    anim.SetPeriod(0, 4);
    struct Case {
        std::uint32_t frame;
        int image;
    };
    // The expected image is frame / period % count: 12 / 4 = 3 is the fourth image, and 16 / 4 = 4
    // wraps to the first. The largest 32-bit frame gives 1073741823 % 4 = 3; as a signed number it
    // would be -1 and show the first image.
    const std::vector<Case> cases = {{0, 10},  {3, 10},  {4, 11},  {7, 11},  {8, 12},
                                     {12, 13}, {15, 13}, {16, 10}, {20, 11}, {4294967295u, 13}};
    for (const Case& c : cases) {
        FrameCount = c.frame;
        EXPECT_EQ(CurrentImage(anim, 0), c.image) << "frame " << c.frame;
    }
}

TEST_F(ActorModelTest, AnIndexPastTheEndGrowsTheArrayByExactlyOneSet) {
    ImageSetArray array;
    ASSERT_EQ(array.sets.size(), 1u);
    EXPECT_EQ(array.sets[0].period, 1u);

    // Index 5 is past the end of a one-set array, so the image lands in a new set 1, and that
    // index is returned. A caller has to go on with the returned index, not the one it passed.
    EXPECT_EQ(array.AddImage(5, 77), 1u);
    ASSERT_EQ(array.sets.size(), 2u);
    EXPECT_TRUE(array.sets[0].handles.empty());
    EXPECT_EQ(array.sets[1].handles, std::vector<int>{77});
    EXPECT_EQ(array.sets[1].period, 1u);

    EXPECT_EQ(array.SetPeriod(9, 8), 2u);
    ASSERT_EQ(array.sets.size(), 3u);
    EXPECT_EQ(array.sets[2].period, 8u);

    // Set 1 exists by now, so the image joins it and nothing grows.
    EXPECT_EQ(array.AddImage(1, 78), 1u);
    EXPECT_EQ(array.sets[1].handles, (std::vector<int>{77, 78}));
    EXPECT_EQ(array.sets.size(), 3u);
}

TEST_F(ActorModelTest, DrawsTruncatePositionsTowardZero) {
    struct Case {
        float x, y;
        int drawnX, drawnY;
    };
    // Truncation differs from floor below zero: -1.2 becomes -1, not -2, and -0.7 becomes 0.
    const std::vector<Case> cases = {{-0.7f, -0.7f, 0, 0},
                                     {-1.2f, -1.2f, -1, -1},
                                     {12.9f, 3.5f, 12, 3},
                                     {-31.99f, 479.99f, -31, 479}};
    for (const Case& c : cases) {
        kit.ClearRecords();
        Actor actor = MakeActor(TheMover<DrawMover>, c.x, c.y);
        actor.mover->Move(actor, 0, 0);
        ASSERT_EQ(kit.draws.size(), 1u);
        EXPECT_EQ(kit.draws[0].x, c.drawnX) << "x " << c.x;
        EXPECT_EQ(kit.draws[0].y, c.drawnY) << "y " << c.y;
        EXPECT_TRUE(kit.draws[0].transparent);
    }
}

TEST_F(ActorModelTest, RotatedDrawIsCentredUnscaledAndUnmirrored) {
    // No set index is passed: the rotated draw takes its image from set 0.
    DrawAnimatedRotated(images, 5, 6, 1.5f);
    ASSERT_EQ(kit.draws.size(), 1u);
    const RecordingKit::Draw& d = kit.draws[0];
    EXPECT_TRUE(d.rotated);
    EXPECT_EQ(d.x, 5);
    EXPECT_EQ(d.y, 6);
    EXPECT_EQ(d.scale, 1.0);
    EXPECT_DOUBLE_EQ(d.angle, 1.5);
    EXPECT_EQ(d.image, images.sets[0].handles[0]);
    EXPECT_TRUE(d.transparent);
}

// Positions of the actors left in the list, in list order.
std::vector<float> Xs(const ActorList& list) {
    std::vector<float> xs;
    for (const Actor& a : list) xs.push_back(a.x);
    return xs;
}

TEST_F(ActorModelTest, ThePassMovesEveryActorOnceThenDropsTheFinishedOnes) {
    // S[6] is the sweep's step to the left, so -32 becomes -33 and crosses the edge.
    SpeedTable[6] = 1;
    ActorList list;
    // A sweeping actor at -32 leaves in this pass; the others stay.
    list.Append(MakeActor(TheMover<zakowideMover>, 10, 0));
    list.Append(MakeActor(TheMover<zakowideMover>, -32, 0));
    list.Append(MakeActor(TheMover<zakowideMover>, 30, 0));
    Actor finished = MakeActor(TheMover<zakowideMover>, 40, 0);
    finished.life = 0;  // destroyed by a collision after the last pass
    list.Append(finished);
    Actor parked = MakeActor(TheMover<zakowideMover>, 50, 0);
    parked.mover = nullptr;  // nothing moves it; it stays while alive
    list.Append(parked);

    UpdateActors(list, 0, 0);

    EXPECT_EQ(Xs(list), (std::vector<float>{9, 29, 50}));
    // The finished actor and the leaving one were still moved and drawn once.
    std::vector<int> drawnX;
    for (const auto& d : kit.draws) drawnX.push_back(d.x);
    // Draws come in list order. 50 is absent because an actor without a mover is not drawn either.
    EXPECT_EQ(drawnX, (std::vector<int>{9, -33, 29, 39}));
}

TEST_F(ActorModelTest, TheListHoldsCopies) {
    ActorList list;
    Actor actor = MakeActor(TheMover<DrawMover>, 1, 2);
    list.Append(actor);
    actor.x = 99;
    // A change made to the local actor after Append does not reach the list; it has to be made on
    // the list's own element.
    EXPECT_EQ(list.First().x, 1);
}

TEST_F(ActorModelTest, DrawingABadSetEndsTheProgram) {
    ImageSetArray empty;
    EXPECT_DEATH(DrawAnimated(0, empty, 0, 0), "image set 0");
    EXPECT_DEATH(DrawAnimated(3, images, 0, 0), "image set 3");
    ImageSetArray stopped;
    stopped.AddImage(0, 1);
    stopped.AddImage(0, 2);
    // With two images to choose from, a period of 0 would mean dividing by zero, so it must end
    // the program like an empty set does.
    stopped.SetPeriod(0, 0);
    EXPECT_DEATH(DrawAnimated(0, stopped, 0, 0), "image set 0");
}

}  // namespace
