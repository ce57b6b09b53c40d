// Every sound by fixed index, one-shot effects and the looping-music rule.
#pragma once

#include <vector>

// Kit sound handles by index, in load order.
extern std::vector<int> SoundTable;
// Handle of the looping music now playing; -1 before any.
extern int CurrentMusic;

// The fixed meaning of each index.
enum SoundIndex : int {
    kSoundTitleMusic = 0,
    kSoundStageMusic = 1,
    kSoundGameClearMusic = 2,
    kSoundGameOverMusic = 3,
    kSoundExplosion = 4,
    kSoundSmallExplosion = 5,
    kSoundBossShot = 6,
    kSoundHit = 7,
    kSoundPowerUp = 8,
    kSoundBossVolley = 9,
    kSoundBossMusic = 10,
};

// Appends a handle; returns its index.
int RegisterSound(int handle);
// Plays SoundTable[index] once, from the start.
void PlaySound(int index);
// Starts SoundTable[index] looping unless it is already the current music.
void PlayMusic(int index);
