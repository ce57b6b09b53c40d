/*
 * Defines each maker declared in sounds.h as silence, 30 s for music and 1 s for effects. The
 * tunes have the same signatures as those in music.cpp, so one program can link only one of the
 * two.
 */
#include <cstddef>

#include "sounds.h"
namespace mkmedia {
static Sound Tone(double s) {
    Sound x;
    // At the default 22050 Hz, 30 s is 661500 zeros.
    x.samples.assign(std::size_t(s * x.rate), 0.0f);
    return x;
}
Sound MakeTitleMusic() {
    return Tone(30);
}
Sound MakeStageMusic() {
    return Tone(30);
}
Sound MakeBossMusic() {
    return Tone(30);
}
Sound MakeGameClearMusic() {
    return Tone(30);
}
Sound MakeGameOverMusic() {
    return Tone(30);
}
Sound MakeExplosionSound() {
    return Tone(1);
}
Sound MakeSmallExplosionSound() {
    return Tone(1);
}
Sound MakeBossShotSound() {
    return Tone(1);
}
Sound MakeHitSound() {
    return Tone(1);
}
Sound MakePowerUpSound() {
    return Tone(1);
}
Sound MakeBossVolleySound() {
    return Tone(1);
}
}  // namespace mkmedia
