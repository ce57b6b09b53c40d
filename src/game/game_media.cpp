#include "game/game_media.h"

// Order matters: the images load in this order, and each sound's place is
// its SoundTable index.

const std::array<const char*, kGameImageCount> kGameImageFiles = {
    "media\\タイトル.png",          // titleImage
    "media\\背景１のボス.png",      // stage1BossBackground
    "media\\背景２のラスボス.png",  // lastBossBackground
    "media\\ボス２　１背景.png",    // stage2BossBackground
    "media\\プロローグ.png",        // prologueImage
    "media\\背景１の１.png",        // stage1Background
    "media\\背景２の１.png",        // stage2Background
    "media\\ハート.png",            // heartImage
    "media\\ボスハート.png",        // bossHeartImage
    "media\\GAMEOVER.png",          // gameOverImage
    "media\\GAMEclear.png",         // gameClearImage
    "media\\warining.png",          // warningImage
    "media\\スコア.png",            // scoreLabelImage
    "media\\0.png",                 // digitImages[0]
    "media\\1.png",                 // digitImages[1]
    "media\\2.png",                 // digitImages[2]
    "media\\3.png",                 // digitImages[3]
    "media\\4.png",                 // digitImages[4]
    "media\\5.png",                 // digitImages[5]
    "media\\6.png",                 // digitImages[6]
    "media\\7.png",                 // digitImages[7]
    "media\\8.png",                 // digitImages[8]
    "media\\9.png",                 // digitImages[9]
    "media\\push.png",              // pushImage
    "media\\startCkey.png",         // startKeyImage
};

const std::array<const char*, kGameSoundCount> kGameSoundFiles = {
    "media\\music16.wav",     // 0
    "media\\迫る危機.mp3",    // 1
    "media\\music17.mp3",     // 2
    "media\\music14.mp3",     // 3
    "media\\bom35.wav",       // 4
    "media\\don18_c.wav",     // 5
    "media\\gun11_r.wav",     // 6
    "media\\hit_p07.wav",     // 7
    "media\\power33.wav",     // 8
    "media\\shoot22.wav",     // 9
    "media\\大決戦！！.mp3",  // 10
};
