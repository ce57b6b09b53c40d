#include "actors/player.h"

#include "actors/mover.h"
#include "frame/frame_clock.h"
#include "kit/kit.h"

namespace {

constexpr int kLoadFailure = -1;
constexpr int kHeroPeriod = 6;
constexpr int kShotCooldownFrames = 20;
constexpr int kBlinkTint[3] = {255, 0, 0};
// The 32 by 32 picture stays on the 640 by 480 screen.
constexpr float kMaxX = 608;
constexpr float kMaxY = 448;

// The ice and thunder pictures are the top 32 by 16 of their files, once per
// image set (the sets are the widening steps of the shot).
constexpr int kGrowingSets = 3;
constexpr int kShotCutW = 32;
constexpr int kShotCutH = 16;

int LoadOrThrow(const char* path) {
    int handle = LoadImageFile(path);
    if (handle == -1) throw kLoadFailure;
    return handle;
}

void LoadGrowingShot(const char* path, ImageSetArray& images) {
    int sheet = LoadOrThrow(path);
    for (unsigned set = 0; set < kGrowingSets; ++set) {
        images.AddImage(set, CutImage(0, 0, kShotCutW, kShotCutH, sheet));
    }
}

// Offsets from the character's corner and the box of each shot type.
struct ShotShape {
    int dx, dy;
    int width, height;
    int hitWidth, hitHeight;
};
constexpr ShotShape kFireShot = {24, 8, 64, 16, 48, 12};
constexpr ShotShape kGrowingShot = {16, -8, 16, 12, 12, 8};

Actor MakeShot(const Actor& hero, const ShotShape& shape, const ImageSetArray& images,
               const BaseMover& mover) {
    return Actor{.x = static_cast<float>(static_cast<double>(hero.x) + shape.dx),
                 .y = static_cast<float>(static_cast<double>(hero.y) + shape.dy),
                 .images = &images,
                 .life = 1,
                 .width = shape.width,
                 .height = shape.height,
                 .hitWidth = shape.hitWidth,
                 .hitHeight = shape.hitHeight,
                 .kind = 1,  // gone at its first contact
                 .mover = &mover};
}

float Step(float position, double delta) {
    return static_cast<float>(static_cast<double>(position) + delta);
}

}  // namespace

void Player::Load() {
    int hero = -1;
    if (LoadImageStrip("media\\主人公.png", 1, 1, 1, 32, 32, &hero) != 0) throw kLoadFailure;
    heroImages.AddImage(0, hero);
    heroImages.SetPeriod(0, kHeroPeriod);

    fireImages.AddImage(0, LoadOrThrow("media\\炎.png"));
    LoadGrowingShot("media\\氷.png", iceImages);
    LoadGrowingShot("media\\雷.png", thunderImages);
}

void Player::Reset() {
    heroList.Clear();
    heroList.Append(Actor{.x = 0,
                          .y = 200,
                          .images = &heroImages,
                          .life = 5,
                          .width = 48,
                          .height = 32,
                          .hitWidth = 20,
                          .hitHeight = 20,
                          .kind = 2});  // loses one life per contact
    shotCooldown = 0;
}

void Player::Update() {
    Actor& hero = heroList.First();
    const int pad = GetPadInput(kPadKeyAndPad1);
    const double s = SpeedTable[4];

    if (pad & kPadUp) hero.y = Step(hero.y, -s);
    if (pad & kPadDown) hero.y = Step(hero.y, s);
    if (pad & kPadLeft) hero.x = Step(hero.x, -s);
    if (pad & kPadRight) hero.x = Step(hero.x, s);

    if (hero.x < 0) hero.x = 0;
    if (hero.x > kMaxX) hero.x = kMaxX;
    if (hero.y < 0) hero.y = 0;
    if (hero.y > kMaxY) hero.y = kMaxY;

    const int drawX = static_cast<int>(hero.x);
    const int drawY = static_cast<int>(hero.y);
    DrawAnimated(0, heroImages, drawX, drawY);
    // The second draw over the first is what shows the hit tint.
    if (hero.blink > 0) {
        --hero.blink;
        SetDrawBrightness(kBlinkTint[0], kBlinkTint[1], kBlinkTint[2]);
        DrawAnimated(0, heroImages, drawX, drawY);
        SetDrawBrightness(255, 255, 255);
    } else {
        DrawAnimated(0, heroImages, drawX, drawY);
    }

    if ((pad & kPadButton1) && shotCooldown == 0) {
        shotList.Append(MakeShot(hero, kFireShot, fireImages, TheMover<LaserMover>));
        shotCooldown = kShotCooldownFrames;
    }
    // Tested after the fire shot has set the cooldown: both buttons fire only that one.
    if ((pad & kPadButton2) && shotCooldown == 0) {
        shotList.Append(MakeShot(hero, kGrowingShot, iceImages, TheMover<RippleMover>));
        shotList.Append(MakeShot(hero, kGrowingShot, thunderImages, TheMover<MisileMover>));
        shotCooldown = kShotCooldownFrames;
    }
    if (shotCooldown > 0) --shotCooldown;

    UpdateActors(shotList, 0, 0);
}
