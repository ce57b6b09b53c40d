#include "enemies/zako_army.h"

#include "actors/mover.h"
#include "enemies/enemy_images.h"
#include "enemies/phase_machine.h"
#include "kit/kit.h"

namespace {

// Up, pause, down, pause, up: 224 frames, back exactly where it began. The
// table keeps its values on fast displays too.
constexpr std::array<MovePhase, kZakoPhaseCount> kPhases{{
    {40, 0, -4},
    {20, 0, 0},
    {90, 0, 4},
    {20, 0, 0},
    {49, 0, -4},
}};

// Indices of the image set arrays the loading rows name.
enum ZakoImageTarget : int {
    kLeaderPicture = 0,
    kZakoPicture0 = 1,  // zakoImages[k] is kZakoPicture0 + k
};
constexpr RegionCut kLeaderCuts[] = {{kLeaderPicture, 32, 0, 32, 32}};
constexpr StripCell kZakoCells[] = {
    {kZakoPicture0 + 1, 0}, {kZakoPicture0 + 1, 1}, {kZakoPicture0 + 2, 2},
    {kZakoPicture0 + 2, 3}, {kZakoPicture0 + 3, 4}, {kZakoPicture0 + 3, 5},
};
constexpr PeriodSetting kZakoPeriods[] = {
    {kZakoPicture0 + 1, 6},
    {kZakoPicture0 + 2, 6},
    {kZakoPicture0 + 3, 6},
};
constexpr ImageFileCuts kLeaderFile{"media\\zako01.bmp", kLeaderCuts, {}};
constexpr ImageStripCells kZakoStrip{"media\\ザコ軍団動き.png", 6, kZakoCells, kZakoPeriods};

// Parked just past the right edge, where it is drawn but never seen.
constexpr Actor kLeader{
    .x = 640,
    .y = 200,
    .life = 10,
    .mover = &TheMover<ZDrawMover>,
};

// One frame in 31 may start small enemies at all.
constexpr int kStartChanceMax = 30;
// Zako 1 comes only from the upper part of the sweep.
constexpr float kZakoOneBelowY = 300;
constexpr int kZakoTwoChanceMax = 20;
constexpr int kZakoThreeChanceMax = 10;
// Small enemies start 32 pixels below the leader's top edge.
constexpr float kStartBelowLeader = 32;

}  // namespace

ZakoArmy::ZakoArmy() {
    phases = kPhases;
}

void ZakoArmy::Load() {
    ImageSetArray* const targets[] = {&leaderImages,  &zakoImages[0], &zakoImages[1],
                                      &zakoImages[2], &zakoImages[3], &zakoImages[4]};
    LoadImageCuts(kLeaderFile, targets);
    LoadStripCells(kZakoStrip, targets);
}

void ZakoArmy::Reset() {
    actors.Clear();
    Actor leader = kLeader;
    leader.images = &leaderImages;
    actors.Append(leader);
    RestartPhases(phases, phaseIndex, phaseCountdown);
}

void ZakoArmy::Update(float playerX, float playerY) {
    Actor& leader = actors.First();
    StepPhases(leader, phases, phaseIndex, phaseCountdown);
    // Each draw happens only where it is reached, in this order: the random
    // sequence of a run depends on it.
    if (GetRandom(kStartChanceMax) == 0) {
        const int y = static_cast<int>(leader.y + kStartBelowLeader);
        if (leader.y < kZakoOneBelowY) SpawnZako(zakoImages[1], y);
        if (GetRandom(kZakoTwoChanceMax) == 0) SpawnZako(zakoImages[2], y);
        if (GetRandom(kZakoThreeChanceMax) == 0) SpawnZako(zakoImages[3], y);
    }
    UpdateActors(actors, playerX, playerY);
}

void ZakoArmy::SpawnZako(const ImageSetArray& images, int y) {
    actors.Append(Actor{.x = 620,
                        .y = static_cast<float>(y),
                        .images = &images,
                        .life = 1,
                        .width = 32,
                        .height = 32,
                        .hitWidth = 24,
                        .hitHeight = 24,
                        .kind = 1,  // destroyed by any contact, scores when shot
                        .mover = &TheMover<zakowideMover>});
}
