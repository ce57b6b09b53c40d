// The title picture and the prologue page.
#include <cmath>
#include <string>
#include <vector>

#include "draw.h"
#include "images.h"
#include "rng.h"

namespace mkmedia {

namespace {

// Every fifth speck, starting with the first, is white, so 70 specks hold 14 white ones. The
// ranges stop one short of width and height to stay on the canvas.
void Sparkles(Canvas& c, int count, std::uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        int x = rng.Range(0, c.Width() - 1), y = rng.Range(0, c.Height() - 1);
        c.Set(x, y, i % 5 ? pal::kNight[4] : pal::kWhite);
    }
}

// A trail of shot colour streaming left from (x, y), wavy and thinning.
void Trail(Canvas& c, float x0, float y0, float x1, float y1, float width, const Ramp& ramp,
           float wobble) {
    // The 81 overlapping steps run from t = 0 at the start point to t = 1 at the far end. The sine
    // offset is multiplied by t, so the trail leaves its start point exactly and sways more the
    // further it goes.
    for (int s = 0; s <= 80; ++s) {
        float t = static_cast<float>(s) / 80.0f;
        float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t + std::sin(t * 18.0f) * wobble * t;
        // The radius shrinks to a fifth: a width of 6 ends at 1.2. The larger ellipse in ramp[0]
        // goes down first and shows as a rim around the brighter core.
        float r = width * (1.0f - t * 0.8f);
        FillEllipse(c, x, y, r + 1.0f, r + 1.0f, ramp[0]);
        FillEllipse(c, x, y, r, r * 0.7f,
                    RampAt(ramp, 1.0f - t * 0.8f, static_cast<int>(x), static_cast<int>(y)));
    }
}

}  // namespace

// Layers are painted back to front: specks, trails, fighter, then lettering. Changing the order
// would let the trails cross the fighter or the name.
Canvas MakeTitle(Fonts& fonts) {
    // Drawn at (0, 40) over a black screen, with the prompt below at y 330.
    Canvas c(640, 280);
    Sparkles(c, 70, 9);
    // Three trails leave the fighter: fire straight ahead, ice up, thunder down.
    Trail(c, 420.0f, 206.0f, 40.0f, 206.0f, 6.0f, pal::kFire, 3.0f);
    // The ice and thunder trails end 56 px above and below the fire trail's y of 206, so the fan
    // is symmetrical.
    Trail(c, 420.0f, 206.0f, 60.0f, 150.0f, 4.5f, pal::kIce, 5.0f);
    Trail(c, 420.0f, 206.0f, 60.0f, 262.0f, 4.5f, pal::kGold, 8.0f);
    Canvas hero = Enlarged(MakeHero(fonts), 3);
    // The trails start at x 420, 10 px inside the fighter's left edge, so its tail covers their
    // blunt ends.
    c.Blit(hero, 410, 206 - hero.Height() / 2);
    // The name.
    TextStyle name{pal::kGold, 1.0f, 0.2f, 4, pal::kInk, 6, pal::kRed[1]};
    Mask m = fonts.Render("TRISHOT", Face::SerifBold, 104);
    DrawMask(c, m, 320 - m.width / 2, 26, name);
    TextStyle sub{pal::kIce, 1.0f, 0.5f, 2, pal::kInk, 0, pal::kInk};
    // The bytes C2 B7 are a middle dot in UTF-8. The space after each B7 also ends the hex escape;
    // a letter from A to F right behind it would be read as part of the number.
    DrawTextCentred(c, fonts, "FIRE  \xC2\xB7  ICE  \xC2\xB7  THUNDER", Face::SansBold, 20, 320,
                    150, sub);
    return c;
}

Canvas MakePrologue(Fonts& fonts) {
    // Full screen, drawn opaque. The blinking prompt appears at (180, 340),
    // 280x40, so that band is left plain.
    Canvas c(640, 480);
    // A colour comes back for each pixel, which is what makes the page opaque. The tone climbs
    // from 0.15 at the top to just under 0.6 at the bottom.
    Paint(c, 0, 0, 639, 479, [&](int x, int y) -> std::optional<Rgb> {
        float t = static_cast<float>(y) / 480.0f;
        return RampAt(pal::kNight, 0.15f + t * 0.45f, x, y);
    });
    Rng rng(3);
    // Stars stop at y 330 to stay out of the prompt's band, which begins at 340.
    for (int i = 0; i < 150; ++i)
        c.Set(rng.Range(0, 639), rng.Range(0, 330), i % 7 ? pal::kNight[4] : pal::kWhite);

    TextStyle heading{pal::kGold, 1.0f, 0.3f, 2, pal::kInk, 2, pal::kRed[0]};
    DrawTextCentred(c, fonts, "PROLOGUE", Face::SerifBold, 30, 320, 18, heading);

    const std::vector<std::string> story = {
        "A living fortress has risen from the sea of clouds.",
        "Its swarms blot out the sky, and three great beasts",
        "guard the beating heart that drives them.",
        "One small fighter still flies. Armed with fire,",
        "ice and thunder, it heads into the storm.",
    };
    TextStyle body{pal::kSteel, 1.0f, 0.75f, 1, pal::kInk, 0, pal::kInk};
    // The five lines start at y 66, 92, 118, 144 and 170. A sixth would start at 196 and run into
    // the panel, whose top is at 206.
    int y = 66;
    for (const std::string& line : story) {
        DrawTextCentred(c, fonts, line, Face::Sans, 18, 320, y, body);
        y += 26;
    }

    // The controls, in a framed panel.
    FillRect(c, 60, 206, 520, 120, pal::kInk);
    // The fill stays 2 px inside the ink rectangle on each side, and the uncovered ink forms the
    // frame.
    for (int py = 208; py < 324; ++py)
        for (int px = 62; px < 578; ++px)
            c.Set(px, py, (px + py) % 2 ? pal::kNight[1] : pal::kNight[2]);
    FillRect(c, 62, 208, 516, 1, pal::kIce[1]);
    TextStyle head{pal::kIce, 1.0f, 0.5f, 1, pal::kInk, 0, pal::kInk};
    DrawTextCentred(c, fonts, "CONTROLS", Face::SansBold, 16, 320, 216, head);
    struct Control {
        const char* key;
        const char* action;
        int x, y;
    };
    const Control controls[] = {
        {"ARROWS / STICK", "move", 84, 246}, {"Z", "fire shot", 84, 272},
        {"X", "ice and thunder", 84, 298},   {"C", "start", 380, 246},
        {"ESC", "quit", 380, 272},
    };
    TextStyle key{pal::kGold, 1.0f, 0.5f, 1, pal::kInk, 0, pal::kInk};
    TextStyle action{pal::kSteel, 1.0f, 0.8f, 1, pal::kInk, 0, pal::kInk};
    for (const Control& k : controls) {
        // The key is rendered to a mask first because its width decides where the action text
        // begins, 12 px after it.
        Mask km = fonts.Render(k.key, Face::SansBold, 15, true);
        DrawMask(c, km, k.x, k.y, key);
        DrawLine(c, fonts, k.action, Face::Sans, 15, k.x + km.width + 12, k.y, action);
    }

    // Hills along the bottom and the fighter setting out.
    Paint(c, 0, 390, 639, 479, [&](int x, int py) -> std::optional<Rgb> {
        // The two waves add up to at most 20, so the ridge stays between y 400 and 440, inside the
        // painted area that starts at 390.
        float ridge = 420.0f + 14.0f * std::sin(static_cast<float>(x) * 0.02f) +
                      6.0f * std::sin(static_cast<float>(x) * 0.07f);
        if (static_cast<float>(py) < ridge) return std::nullopt;
        return RampAt(pal::kGreen, 0.3f - (static_cast<float>(py) - ridge) / 200.0f, x, py);
    });
    Canvas hero = Enlarged(MakeHero(fonts), 2);
    c.Blit(hero, 470, 392);
    return c;
}

}  // namespace mkmedia
