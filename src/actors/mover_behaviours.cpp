#include "actors/mover_behaviours.h"

#include <cmath>

#include "actors/actor.h"
#include "frame/frame_clock.h"
#include "kit/kit.h"

namespace behaviour {
namespace {

constexpr float kScreenLeft = -32;
constexpr float kScreenTop = -32;
constexpr float kScreenRight = 640;
constexpr float kScreenBottom = 480;

// Positions are stepped in double precision and stored back as floats.
float Step(float position, double delta) {
    return static_cast<float>(static_cast<double>(position) + delta);
}

double Tenths(int velocity) {
    return velocity / 10.0;
}

// Every float-to-int conversion truncates toward zero.
int Trunc(float value) {
    return static_cast<int>(value);
}
int Trunc(double value) {
    return static_cast<int>(value);
}

void Draw(const Actor& actor, unsigned setIndex = 0) {
    DrawAnimated(setIndex, *actor.images, Trunc(actor.x), Trunc(actor.y));
}

// Strict: an actor exactly on an edge stays.
void FinishOffScreen(Actor& actor) {
    if (actor.x < kScreenLeft || actor.x > kScreenRight || actor.y < kScreenTop ||
        actor.y > kScreenBottom) {
        actor.life = 0;
    }
}

void StepByVelocity(Actor& actor) {
    actor.x = Step(actor.x, Tenths(actor.vx));
    actor.y = Step(actor.y, Tenths(actor.vy));
}

// Both growing shots widen at these ages, keeping the centre of the box.
struct Widening {
    int age;
    int width;
    int hitWidth;
    int imageSet;
    int shiftX;  // half the old width minus half the new
};
constexpr Widening kWidenings[] = {
    {4, 24, 20, 1, 8 - 12},
    {8, 40, 36, 2, 12 - 20},
};

void Grow(Actor& actor) {
    Draw(actor, static_cast<unsigned>(actor.vx));
    ++actor.timer;
    for (const Widening& w : kWidenings) {
        if (actor.timer != w.age) continue;
        actor.width = w.width;
        actor.hitWidth = w.hitWidth;
        actor.vx = w.imageSet;
        actor.x = Step(actor.x, w.shiftX);
    }
}

}  // namespace

void DrawInPlace(Actor& actor) {
    if (actor.blink > 0) {
        --actor.blink;
        SetDrawBrightness(255, 0, 0);
        Draw(actor);
        SetDrawBrightness(255, 255, 255);
    } else {
        Draw(actor);
    }
}

void Straight(Actor& actor) {
    StepByVelocity(actor);
    Draw(actor);
    FinishOffScreen(actor);
}

void Drop(Actor& actor) {
    actor.y = Step(actor.y, SpeedTable[8]);
    Draw(actor);
    FinishOffScreen(actor);
}

void Rise(Actor& actor) {
    actor.y = Step(actor.y, -static_cast<double>(SpeedTable[8]));
    Draw(actor);
    FinishOffScreen(actor);
}

void Falling(Actor& actor) {
    if (actor.timer < 1) {
        // The column is drawn at random before the row; runs depend on that order.
        int column = GetRandom(16);
        int row = GetRandom(6);
        actor.x = static_cast<float>(16 * column);
        actor.y = static_cast<float>(-32 * row);
        actor.vx = 0;
        actor.vy = Trunc(static_cast<double>(SpeedTable[8]) * 10);
        actor.timer = 1000;
    }
    --actor.timer;
    StepByVelocity(actor);
    Draw(actor);
    // It starts above the screen, so the top edge is not tested.
    if (actor.x < kScreenLeft || actor.x > kScreenRight || actor.y > kScreenBottom) {
        actor.life = 0;
    }
}

void Parabola(Actor& actor) {
    float v = static_cast<float>(Tenths(actor.vy));
    actor.x = Step(actor.x, Tenths(actor.vx));
    actor.y = static_cast<float>(static_cast<double>(actor.y) + v + SpeedTable[9]);
    Draw(actor);
    v = static_cast<float>(v + 0.5 * SpeedTable[1]);
    // vy never turns positive: past the top of the arc the fall is S[9] alone.
    actor.vy = v > 0 ? 0 : Trunc(static_cast<double>(v) * 10);
    FinishOffScreen(actor);
}

void Chase(Actor& actor, float targetX, float targetY) {
    if (actor.timer < 1) {
        float dx = targetX - actor.x;
        float dy = targetY - actor.y;
        float d = std::sqrt(dx * dx + dy * dy);
        // Standing on the target there is no direction to take: the actor keeps
        // its velocity and angle and only draws its next countdown. The same
        // holds for a distance too large to be a number, so no NaN reaches an int.
        const bool hasDirection = d > 0 && std::isfinite(d);
        if (hasDirection) {
            double speed = static_cast<double>(SpeedTable[4]) * 10;
            actor.vx = Trunc(dx / d * speed);
            actor.vy = Trunc(dy / d * speed);
        }
        actor.timer = GetRandom(40) + 40;
        if (hasDirection) {
            // Computed in double, kept as a float.
            float a =
                static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
            // The image points up, so a quarter turn lines it up with the path.
            actor.angle = Trunc((a + 1.57) * 1000);
        }
    }
    --actor.timer;
    StepByVelocity(actor);
    DrawAnimatedRotated(*actor.images, Trunc(actor.x), Trunc(actor.y),
                        static_cast<float>(actor.angle / 1000.0));
    FinishOffScreen(actor);
}

void SweepLeft(Actor& actor) {
    actor.x = Step(actor.x, -static_cast<double>(SpeedTable[6]));
    Draw(actor);
    FinishOffScreen(actor);
}

void Laser(Actor& actor) {
    actor.x = Step(actor.x, SpeedTable[10]);
    Draw(actor);
    if (actor.x > kScreenRight) actor.life = 0;
}

void GrowingClimb(Actor& actor) {
    actor.y = Step(actor.y, -static_cast<double>(SpeedTable[8]));
    Grow(actor);
    if (actor.y < -12) actor.life = 0;
}

void GrowingDrop(Actor& actor) {
    actor.y = Step(actor.y, SpeedTable[8]);
    Grow(actor);
    if (actor.y > kScreenBottom) actor.life = 0;
}

}  // namespace behaviour
