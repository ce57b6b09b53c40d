#include "media_table.h"

#include "images.h"
#include "sounds.h"

namespace mkmedia {

const std::vector<ImageFile>& ImageFiles() {
    static const std::vector<ImageFile> files = [] {
        std::vector<ImageFile> f = {
            // The game's own pictures, captions and display parts.
            {"タイトル.png", Format::Png, MakeTitle},
            {"背景１のボス.png", Format::Png, MakeStage1BossBackground},
            {"背景２のラスボス.png", Format::Png, MakeLastBossBackground},
            {"ボス２\u3000１背景.png", Format::Png, MakeStage2BossBackground},
            {"プロローグ.png", Format::Png, MakePrologue},
            {"背景１の１.png", Format::Png, MakeStage1Background},
            {"背景２の１.png", Format::Png, MakeStage2Background},
            {"ハート.png", Format::Png, MakeHeart},
            {"ボスハート.png", Format::Png, MakeBossHeart},
            {"GAMEOVER.png", Format::Png, MakeGameOver},
            {"GAMEclear.png", Format::Png, MakeGameClear},
            {"warining.png", Format::Png, MakeWarning},
            {"スコア.png", Format::Png, MakeScoreLabel},
        };
        for (int d = 0; d <= 9; ++d)
            f.push_back({std::to_string(d) + ".png", Format::Png,
                         [d](Fonts& fonts) { return MakeDigit(fonts, d); }});
        std::vector<ImageFile> rest = {
            {"push.png", Format::Png, MakePushZ},
            {"startCkey.png", Format::Png, MakePushC},
            {"STAGECLEAR.png", Format::Png, MakeStageClear},
            // The player.
            {"主人公.png", Format::Png, MakeHero},
            {"炎.png", Format::Png, MakeFireShot},
            {"氷.png", Format::Png, MakeIceShot},
            {"雷.png", Format::Png, MakeThunderShot},
            // Explosions.
            {"bakuen.bmp", Format::Bmp, MakeSmallExplosion},
            {"bakuenj.bmp", Format::Bmp, MakeMediumExplosion},
            {"bossbaku.bmp", Format::Bmp, MakeLargeExplosion},
            // Enemies.
            {"ボス１.png", Format::Png, MakeFirstBoss},
            {"teki01.bmp", Format::Bmp, MakeEnemySheet},
            {"zako01.bmp", Format::Bmp, MakeZakoSheet},
            {"ボス２.png", Format::Png, MakeSecondBoss},
            {"rasubosu.png", Format::Png, MakeSecondBossBullet},
            {"ザコ軍団１.png", Format::Png, MakeSecondBossSpecials},
            {"ラスボス３.png", Format::Png, MakeLastBoss},
            {"ラスボス弾.png", Format::Png, MakeLastBossBullet},
            {"ザコ軍団２.png", Format::Png, MakeLastBossSpecials},
            {"ザコ軍団動き.png", Format::Png, MakeZakoStrip},
        };
        f.insert(f.end(), rest.begin(), rest.end());
        return f;
    }();
    return files;
}

const std::vector<SoundFile>& SoundFiles() {
    static const std::vector<SoundFile> files = {
        {"music16.wav", Format::Wav, MakeTitleMusic},
        {"迫る危機.mp3", Format::Mp3, MakeStageMusic},
        {"music17.mp3", Format::Mp3, MakeGameClearMusic},
        {"music14.mp3", Format::Mp3, MakeGameOverMusic},
        {"bom35.wav", Format::Wav, MakeExplosionSound},
        {"don18_c.wav", Format::Wav, MakeSmallExplosionSound},
        {"gun11_r.wav", Format::Wav, MakeBossShotSound},
        {"hit_p07.wav", Format::Wav, MakeHitSound},
        {"power33.wav", Format::Wav, MakePowerUpSound},
        {"shoot22.wav", Format::Wav, MakeBossVolleySound},
        {"大決戦！！.mp3", Format::Mp3, MakeBossMusic},
    };
    return files;
}

}  // namespace mkmedia
