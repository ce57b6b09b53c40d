/*
 * Two tables tie each media file name to the format it is written in and the function that makes
 * its content. Nothing is painted or composed while the tables are built; the caller walks them
 * and calls make on the entries it wants. Picture makers take the shared Fonts, sound makers take
 * nothing. Each table is built on the first call of its function and stays unchanged afterwards,
 * so the returned references hold for the rest of the program.
 */
#include "media_table.h"

#include "images.h"
#include "sounds.h"

namespace mkmedia {

// Table order is also the order of work and of the pictures handed to the contact sheet. The list
// is assembled in three steps, 13 entries, ten digits and 20 more, so that the digits land between
// the score caption and the prompts.
const std::vector<ImageFile>& ImageFiles() {
    static const std::vector<ImageFile> files = [] {
        std::vector<ImageFile> f = {
            // The game's own pictures, captions and display parts.
            {"タイトル.png", Format::Png, MakeTitle, "title"},
            {"背景１のボス.png", Format::Png, MakeStage1BossBackground, "stage 1 boss background"},
            {"背景２のラスボス.png", Format::Png, MakeLastBossBackground, "last boss background"},
            {"ボス２\u3000１背景.png", Format::Png, MakeStage2BossBackground,
             "stage 2 boss background"},
            {"プロローグ.png", Format::Png, MakePrologue, "prologue"},
            {"背景１の１.png", Format::Png, MakeStage1Background, "stage 1 background"},
            {"背景２の１.png", Format::Png, MakeStage2Background, "stage 2 background"},
            {"ハート.png", Format::Png, MakeHeart, "life heart"},
            {"ボスハート.png", Format::Png, MakeBossHeart, "boss heart"},
            {"GAMEOVER.png", Format::Png, MakeGameOver, "game over"},
            {"GAMEclear.png", Format::Png, MakeGameClear, "game clear"},
            {"warining.png", Format::Png, MakeWarning, "warning banner"},
            {"スコア.png", Format::Png, MakeScoreLabel, "score caption"},
        };
        // Gives 0.png to 9.png. The lambda copies d because it is called long after the loop
        // variable is gone; capturing by reference would leave it dangling.
        for (int d = 0; d <= 9; ++d)
            f.push_back({std::to_string(d) + ".png", Format::Png,
                         [d](Fonts& fonts) { return MakeDigit(fonts, d); }, "digit"});
        std::vector<ImageFile> rest = {
            {"push.png", Format::Png, MakePushZ, "title prompt"},
            {"startCkey.png", Format::Png, MakePushC, "prologue prompt"},
            {"STAGECLEAR.png", Format::Png, MakeStageClear, "stage clear"},
            // The player.
            {"主人公.png", Format::Png, MakeHero, "player"},
            {"炎.png", Format::Png, MakeFireShot, "fire shot"},
            {"氷.png", Format::Png, MakeIceShot, "ice shot"},
            {"雷.png", Format::Png, MakeThunderShot, "thunder shot"},
            // Explosions.
            {"bakuen.bmp", Format::Bmp, MakeSmallExplosion, "small explosion"},
            {"bakuenj.bmp", Format::Bmp, MakeMediumExplosion, "medium explosion"},
            {"bossbaku.bmp", Format::Bmp, MakeLargeExplosion, "large explosion"},
            // Enemies.
            {"ボス１.png", Format::Png, MakeFirstBoss, "first boss"},
            {"teki01.bmp", Format::Bmp, MakeEnemySheet, "bullets"},
            {"zako01.bmp", Format::Bmp, MakeZakoSheet, "leader and spares"},
            {"ボス２.png", Format::Png, MakeSecondBoss, "second boss"},
            {"rasubosu.png", Format::Png, MakeSecondBossBullet, "second boss bullet"},
            {"ザコ軍団１.png", Format::Png, MakeSecondBossSpecials, "second boss specials"},
            {"ラスボス３.png", Format::Png, MakeLastBoss, "last boss"},
            {"ラスボス弾.png", Format::Png, MakeLastBossBullet, "last boss bullet"},
            {"ザコ軍団２.png", Format::Png, MakeLastBossSpecials, "last boss specials"},
            {"ザコ軍団動き.png", Format::Png, MakeZakoStrip, "small enemies"},
        };
        f.insert(f.end(), rest.begin(), rest.end());
        return f;
    }();
    return files;
}

// Used only when a folder is being written, since sounds have no place on the contact sheet. As
// with the pictures, Format picks the writer, so a row changed from .wav to .mp3 needs both fields
// changed.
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
