// The media the game loads, in load order, as the game names them.
#pragma once

#include <string>
#include <vector>

struct MediaFile {
    std::string path;
    int failureCode;  // what Load throws when it is missing
};

// Every image file load, in order (a file two loaders use appears twice).
inline const std::vector<MediaFile> kImageLoadOrder = {
    {"media\\主人公.png", -1},
    {"media\\炎.png", -1},
    {"media\\氷.png", -1},
    {"media\\雷.png", -1},
    {"media\\ボス１.png", -2},
    {"media\\teki01.bmp", -2},
    {"media\\zako01.bmp", -2},
    {"media\\zako01.bmp", -2},
    {"media\\ザコ軍団動き.png", -2},
    {"media\\ボス２.png", -2},
    {"media\\rasubosu.png", -2},
    {"media\\ザコ軍団１.png", -2},
    {"media\\ラスボス３.png", -2},
    {"media\\ラスボス弾.png", -2},
    {"media\\ザコ軍団２.png", -2},
    {"media\\bakuen.bmp", -3},
    {"media\\bakuenj.bmp", -3},
    {"media\\bossbaku.bmp", -3},
    {"media\\タイトル.png", -4},
    {"media\\背景１のボス.png", -4},
    {"media\\背景２のラスボス.png", -4},
    {"media\\ボス２　１背景.png", -4},
    {"media\\プロローグ.png", -4},
    {"media\\背景１の１.png", -4},
    {"media\\背景２の１.png", -4},
    {"media\\ハート.png", -4},
    {"media\\ボスハート.png", -4},
    {"media\\GAMEOVER.png", -4},
    {"media\\GAMEclear.png", -4},
    {"media\\warining.png", -4},
    {"media\\スコア.png", -4},
    {"media\\0.png", -4},
    {"media\\1.png", -4},
    {"media\\2.png", -4},
    {"media\\3.png", -4},
    {"media\\4.png", -4},
    {"media\\5.png", -4},
    {"media\\6.png", -4},
    {"media\\7.png", -4},
    {"media\\8.png", -4},
    {"media\\9.png", -4},
    {"media\\push.png", -4},
    {"media\\startCkey.png", -4},
};

// The sounds, by SoundTable index.
inline const std::vector<MediaFile> kSoundLoadOrder = {
    {"media\\music16.wav", -5}, {"media\\迫る危機.mp3", -5},   {"media\\music17.mp3", -5},
    {"media\\music14.mp3", -5}, {"media\\bom35.wav", -5},      {"media\\don18_c.wav", -5},
    {"media\\gun11_r.wav", -5}, {"media\\hit_p07.wav", -5},    {"media\\power33.wav", -5},
    {"media\\shoot22.wav", -5}, {"media\\大決戦！！.mp3", -5},
};
