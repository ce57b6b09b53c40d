/*
 * Sounds are registered in load order and then played by that index, with one looping track at a
 * time.
 */
#include "frame/sound_table.h"

#include "kit/kit.h"

std::vector<int> SoundTable;
int CurrentMusic = -1;

int RegisterSound(int handle) {
    SoundTable.push_back(handle);
    return static_cast<int>(SoundTable.size()) - 1;
}

void PlaySound(int index) {
    PlaySoundHandle(SoundTable.at(index), kPlayOnce, 1);
}

void PlayMusic(int index) {
    int handle = SoundTable.at(index);
    // Scenes call this on every frame; without the check the track would keep restarting.
    if (handle == CurrentMusic) return;
    StopSoundHandle(CurrentMusic);
    CurrentMusic = handle;
    PlaySoundHandle(handle, kPlayLoop, 1);
}
