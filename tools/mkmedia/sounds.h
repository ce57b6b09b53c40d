// Every sound the game loads, one maker per file.
#pragma once

#include "sound.h"

namespace mkmedia {

// Looping music, 30 to 60 s, starting and ending at silence.
Sound MakeTitleMusic();
Sound MakeStageMusic();
Sound MakeBossMusic();
Sound MakeGameClearMusic();
Sound MakeGameOverMusic();

// Short effects.
Sound MakeExplosionSound();
Sound MakeSmallExplosionSound();
Sound MakeBossShotSound();
Sound MakeHitSound();
Sound MakePowerUpSound();
Sound MakeBossVolleySound();

}  // namespace mkmedia
