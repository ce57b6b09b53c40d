// Start-up loading and the reset of a new play-through.
#include "frame/sound_table.h"
#include "game/shoot_game.h"
#include "kit/kit.h"

namespace {
constexpr int kImageLoadFailed = -4;
constexpr int kSoundLoadFailed = -5;
// Up to three copies of one sound may play at once.
constexpr int kSoundCopies = 3;
constexpr int kScrollStartX1 = 0;
constexpr int kScrollStartX2 = 640;
}  // namespace

void ShootGame::Load() {
    // The members first, in this order (not the order they are declared in).
    player.Load();
    firstBoss.Load();
    zakoArmy.Load();
    secondBoss.Load();
    lastBoss.Load();
    explosions.Load();
    LoadImages();
    LoadSounds();
}

// Pairs with kGameImageFiles purely by position: slot 13 is digitImages[0] and file 13 is 0.png.
// An entry left out at the end would become a null pointer that LoadImages writes through, so
// change both lists and kGameImageCount together.
std::array<int*, kGameImageCount> ShootGame::ImageSlots() {
    return {&titleImage,      &stage1BossBackground, &lastBossBackground, &stage2BossBackground,
            &prologueImage,   &stage1Background,     &stage2Background,   &heartImage,
            &bossHeartImage,  &gameOverImage,        &gameClearImage,     &warningImage,
            &scoreLabelImage, &digitImages[0],       &digitImages[1],     &digitImages[2],
            &digitImages[3],  &digitImages[4],       &digitImages[5],     &digitImages[6],
            &digitImages[7],  &digitImages[8],       &digitImages[9],     &pushImage,
            &startKeyImage};
}

void ShootGame::LoadImages() {
    const std::array<int*, kGameImageCount> slots = ImageSlots();
    for (int i = 0; i < kGameImageCount; ++i) {
        // Runs once, after scoreLabelImage (12) and before digitImages[0] (13); a failure among
        // the first thirteen images leaves both scroll values as they were.
        if (i == kScrollSetBeforeImage) {
            scrollX1 = kScrollStartX1;
            scrollX2 = kScrollStartX2;
        }
        int handle = LoadImageFile(kGameImageFiles[i]);
        // Checked before the store, so a failed image never overwrites its slot.
        if (handle == -1) throw kImageLoadFailed;
        *slots[i] = handle;
    }
}

void ShootGame::LoadSounds() {
    for (const char* path : kGameSoundFiles) {
        int handle = LoadSoundFile(path, kSoundCopies);
        if (handle == -1) throw kSoundLoadFailed;
        // The returned index is dropped: it matches SoundIndex only if the table was empty before
        // this loop. kSoundHit (7), for example, must be the eighth handle registered.
        RegisterSound(handle);
    }
}

void ShootGame::Reset() {
    player.Reset();
    zakoArmy.Reset();
    firstBoss.Reset();
    secondBoss.Reset();
    lastBoss.Reset();
    explosions.explosionList.Clear();
}
