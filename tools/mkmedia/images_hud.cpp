// Heads-up display parts, captions and prompts, each sized for where it is drawn.
#include <cmath>
#include <string>

#include "draw.h"
#include "images.h"
#include "sprites.h"

namespace mkmedia {

namespace {

// A full-width caption drawn at (0, 140): big outlined letters, centred.
Canvas Caption(Fonts& fonts, const std::string& text, const Ramp& fill, const Ramp& glow) {
    Canvas c(640, 120);
    // Two thin glowing rules above and below the letters, fading at the ends.
    for (int rule : {14, 104})
        for (int y = rule; y < rule + 3; ++y)
            for (int x = 40; x < 600; ++x) {
                float edge =
                    std::min(static_cast<float>(x - 40), static_cast<float>(599 - x)) / 160.0f;
                if (std::min(1.0f, edge) > Bayer(x, y))
                    c.Set(x, y, y == rule + 1 ? glow[3] : glow[1]);
            }
    TextStyle style{fill, 1.0f, 0.25f, 3, pal::kInk, 4, glow[0]};
    Mask m = fonts.Render(text, Face::SansBold, 72);
    DrawMask(c, m, 320 - m.width / 2, 60 - m.height / 2, style);
    return c;
}

// A prompt: capitals in a framed plate.
Canvas Prompt(Fonts& fonts, const std::string& text, int w, int h, int size) {
    Canvas c(w, h);
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) c.Set(x, y, (x + y) % 2 ? pal::kNight[1] : pal::kNight[2]);
    FillRect(c, 2, 2, w - 4, 2, pal::kIce[2]);
    FillRect(c, 2, h - 4, w - 4, 2, pal::kBlue[1]);
    FillRect(c, 2, 2, 2, h - 4, pal::kIce[2]);
    FillRect(c, w - 4, 2, 2, h - 4, pal::kBlue[1]);
    Outline(c, pal::kInk);
    TextStyle style{pal::kIce, 1.0f, 0.45f, 2, pal::kInk, 0, pal::kInk};
    Mask m = fonts.Render(text, Face::SansBold, size);
    DrawMask(c, m, w / 2 - m.width / 2, h / 2 - m.height / 2, style);
    return c;
}

}  // namespace

Canvas MakeScoreLabel(Fonts& fonts) {
    // Drawn at (0, 0). The score digits follow at x 64, y 15 and the life
    // hearts at x 44, y 64, so the labels sit just left of them.
    Canvas c(64, 84);
    TextStyle style{pal::kGold, 1.0f, 0.4f, 1, pal::kInk, 1, pal::kRed[0]};
    Mask score = fonts.Render("SCORE", Face::SansCondensedBold, 14);
    DrawMask(c, score, 60 - score.width, 24, style);
    TextStyle life{pal::kRed, 1.0f, 0.45f, 1, pal::kInk, 1, pal::kRed[0]};
    Mask lifeText = fonts.Render("LIFE", Face::SansCondensedBold, 12);
    DrawMask(c, lifeText, 41 - lifeText.width, 68, life);
    return c;
}

Canvas MakeDigit(Fonts& fonts, int digit) {
    // 20 px pitch; the glyph fills the cell and keeps one column free.
    Canvas c(20, 32);
    TextStyle style{pal::kGold, 1.0f, 0.3f, 1, pal::kInk, 1, pal::kRed[0]};
    Mask m = fonts.Render(std::to_string(digit), Face::SansBold, 34);
    DrawMask(c, m, 10 - (m.width + 1) / 2, 3, style);
    return c;
}

Canvas MakeHeart(Fonts&) {
    Canvas c(18, 18);
    ShadedHeart(c, 9.0f, 9.0f, 7.6f, pal::kRed);
    c.Set(5, 5, pal::kWhite);
    Outline(c, pal::kInk);
    return c;
}

Canvas MakeBossHeart(Fonts&) {
    // Drawn every 30 px: a dark violet heart with a gold rim.
    Canvas c(28, 28);
    ShadedHeart(c, 14.0f, 14.0f, 12.0f, pal::kGold);
    Canvas inner(28, 28);
    ShadedHeart(inner, 14.0f, 14.2f, 9.5f, pal::kPurple);
    c.Blit(inner, 0, 0);
    FillRect(c, 13, 11, 2, 6, pal::kGold[4]);
    FillRect(c, 11, 13, 6, 2, pal::kGold[4]);
    Outline(c, pal::kInk);
    return c;
}

Canvas MakeWarning(Fonts& fonts) {
    // Slides in from the right at y 30: 32 px high, so it passes under the
    // score's row and above the hearts at y 64. Hazard stripes frame the word.
    const int w = 480, h = 32;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool stripe = y < 5 || y >= h - 5;
            if (stripe)
                c.Set(x, y, ((x + y) / 6) % 2 ? pal::kGold[3] : pal::kInk);
            else
                c.Set(x, y, (x + y) % 2 ? pal::kRed[0] : Rgb{56, 12, 24});
        }
    TextStyle style{pal::kGold, 1.0f, 0.4f, 1, pal::kInk, 1, pal::kRed[0]};
    Mask m = fonts.Render("WARNING", Face::SansBold, 24);
    DrawMask(c, m, w / 2 - m.width / 2, h / 2 - m.height / 2, style);
    TextStyle small{pal::kGold, 1.0f, 0.6f, 1, pal::kInk, 0, pal::kInk};
    DrawText(c, fonts, "!!", Face::SansBold, 18, 16, h / 2 - 10, small);
    DrawText(c, fonts, "!!", Face::SansBold, 18, w - 32, h / 2 - 10, small);
    return c;
}

Canvas MakeGameOver(Fonts& fonts) {
    return Caption(fonts, "GAME OVER", pal::kRed, pal::kPurple);
}
Canvas MakeGameClear(Fonts& fonts) {
    return Caption(fonts, "GAME CLEAR", pal::kGold, pal::kFire);
}
Canvas MakeStageClear(Fonts& fonts) {
    return Caption(fonts, "STAGE CLEAR", pal::kIce, pal::kBlue);
}

// Drawn at (140, 330) and (180, 340): both centred on x 320.
Canvas MakePushZ(Fonts& fonts) {
    return Prompt(fonts, "PUSH Z KEY", 360, 48, 26);
}
Canvas MakePushC(Fonts& fonts) {
    return Prompt(fonts, "PUSH C KEY", 280, 40, 22);
}

}  // namespace mkmedia
