// The heads-up display: score and lives at the top left, boss hearts at the top right.
#include <algorithm>
#include <array>

#include "game/shoot_game.h"
#include "kit/kit.h"

namespace {

constexpr int kTransparent = 1;

struct Position {
    int x;
    int y;
};

constexpr Position kScoreLabel{0, 0};
constexpr int kDigitY = 15;
constexpr int kThousandsX = 64;
constexpr int kHundredsX = 84;
constexpr int kTensX = 104;
constexpr int kFixedZeroX = 124;

// Heart k of the lives, k = 0 for the first.
constexpr int kHeartY = 64;
constexpr std::array<int, 5> kHeartX = {44, 64, 84, 104, 124};

struct BossHeartRow {
    int threshold;  // drawn while bossHearts is greater than this
    int x;
};
// In drawing order.
constexpr std::array<BossHeartRow, 6> kBossHeartRows = {{
    {25, 600},
    {20, 570},
    {15, 540},
    {10, 510},
    {5, 480},
    {0, 450},
}};
constexpr int kBossHeartY = 64;

// The thousands place has no carry out of it, so past 9 it keeps showing 9
// rather than reading beyond the ten digit images.
int DigitIndex(int value) {
    return std::clamp(value, 0, kDigitImageCount - 1);
}

}  // namespace

void ShootGame::DrawHud() {
    // Only one carry per place and frame: tens past 10 lose their excess, and
    // the thousands are never carried.
    if (scoreTens > 9) {
        scoreHundreds += 1;
        scoreTens = 0;
        if (scoreHundreds > 9) {
            scoreThousands += 1;
            scoreHundreds = 0;
        }
    }

    DrawImage(kScoreLabel.x, kScoreLabel.y, scoreLabelImage, kTransparent);
    DrawImage(kThousandsX, kDigitY, digitImages[DigitIndex(scoreThousands)], kTransparent);
    DrawImage(kHundredsX, kDigitY, digitImages[DigitIndex(scoreHundreds)], kTransparent);
    DrawImage(kTensX, kDigitY, digitImages[DigitIndex(scoreTens)], kTransparent);
    DrawImage(kFixedZeroX, kDigitY, digitImages[0], kTransparent);

    if (lives >= 1 && lives <= static_cast<int>(kHeartX.size())) {
        for (int k = lives - 1; k >= 0; --k)
            DrawImage(kHeartX[k], kHeartY, heartImage, kTransparent);
    }
}

void ShootGame::DrawBossHearts() {
    for (const BossHeartRow& row : kBossHeartRows) {
        if (bossHearts > row.threshold) DrawImage(row.x, kBossHeartY, bossHeartImage, kTransparent);
    }
}
