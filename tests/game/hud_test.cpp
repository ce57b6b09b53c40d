/*
 * Checks the score, life hearts and boss hearts that ShootGame draws, by setting its counters,
 * calling DrawHud or DrawBossHearts once and comparing the recorded draws. DrawHud also changes
 * the score, as it carries between places before drawing, so the tests look at the counters as
 * well as the pictures.
 */
#include <array>
#include <vector>

#include "game_fixture.h"

namespace {

struct CarryCase {
    const char* name;
    std::array<int, 3> before;  // thousands, hundreds, tens
    std::array<int, 3> after;
    std::array<int, 3> shown;  // digit images drawn
};

// A place at ten or more is set to 0 and adds one to the next, tens before hundreds, so {0, 9, 10}
// becomes {1, 0, 0} in one call. Thousands have nowhere to carry to; they keep counting while the
// drawn digit stops at 9.
const CarryCase kCarryCases[] = {
    {"nine kills", {0, 0, 9}, {0, 0, 9}, {0, 0, 9}},
    {"tenth kill carries", {0, 0, 10}, {0, 1, 0}, {0, 1, 0}},
    {"two kills from nine lose one", {0, 0, 11}, {0, 1, 0}, {0, 1, 0}},
    {"excess beyond ten is lost", {0, 5, 25}, {0, 6, 0}, {0, 6, 0}},
    {"ninety-nine to one hundred", {0, 9, 10}, {1, 0, 0}, {1, 0, 0}},
    {"hundreds at nine without a tens carry stay", {0, 9, 9}, {0, 9, 9}, {0, 9, 9}},
    {"thousands reach ten and show nine", {9, 9, 10}, {10, 0, 0}, {9, 0, 0}},
    {"thousands past ten are never carried", {12, 3, 4}, {12, 3, 4}, {9, 3, 4}},
};

class HudTest : public GameFixture {};

TEST_F(HudTest, CarriesOncePerFrameAndDrawsTheDigits) {
    for (const CarryCase& c : kCarryCases) {
        SCOPED_TRACE(c.name);
        game->scoreThousands = c.before[0];
        game->scoreHundreds = c.before[1];
        game->scoreTens = c.before[2];
        // Without life hearts the draws are exactly the label and four digits. The last digit is
        // always 0, since the score is counted in tens.
        game->lives = 0;
        kit().ClearRecords();
        game->DrawHud();
        EXPECT_EQ(game->scoreThousands, c.after[0]);
        EXPECT_EQ(game->scoreHundreds, c.after[1]);
        EXPECT_EQ(game->scoreTens, c.after[2]);

        const auto& d = kit().draws;
        ASSERT_EQ(d.size(), 5u);
        EXPECT_EQ(d[0].image, game->scoreLabelImage);
        EXPECT_EQ(d[0].x, 0);
        EXPECT_EQ(d[0].y, 0);
        const int xs[] = {64, 84, 104, 124};
        const int digits[] = {c.shown[0], c.shown[1], c.shown[2], 0};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(d[1 + i].image, game->digitImages[digits[i]]) << "place " << i;
            EXPECT_EQ(d[1 + i].x, xs[i]);
            EXPECT_EQ(d[1 + i].y, 15);
        }
        for (const auto& draw : d) EXPECT_TRUE(draw.transparent);
    }
}

// Hearts stand 20 apart and end at x 44, so n lives start at 24 + 20 * n: 5 lives start at 124.
// Counts outside 1 to 5 draw none.
TEST_F(HudTest, LifeHeartsFromRightToLeft) {
    const struct {
        int lives;
        std::vector<int> xs;
    } cases[] = {
        {0, {}}, {1, {44}}, {3, {84, 64, 44}}, {5, {124, 104, 84, 64, 44}}, {6, {}}, {-1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        game->lives = c.lives;
        kit().ClearRecords();
        game->DrawHud();
        std::vector<int> xs;
        for (const auto& d : DrawsOfHandle(game->heartImage)) {
            EXPECT_EQ(d.y, 64);
            xs.push_back(d.x);
        }
        EXPECT_EQ(xs, c.xs);
    }
}

// A started group of five hits counts as a whole heart: 26 hits give 6 hearts, from 450 + 5 * 30 =
// 600 down to 450. Zero and below draw none.
TEST_F(HudTest, BossHeartsOfFiveHitsEach) {
    const struct {
        int hearts;
        std::vector<int> xs;  // in drawing order
    } cases[] = {
        {0, {}},
        {1, {450}},
        {5, {450}},
        {6, {480, 450}},
        {15, {510, 480, 450}},
        {25, {570, 540, 510, 480, 450}},
        {26, {600, 570, 540, 510, 480, 450}},
        {30, {600, 570, 540, 510, 480, 450}},
        {-3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hearts);
        game->bossHearts = c.hearts;
        kit().ClearRecords();
        game->DrawBossHearts();
        std::vector<int> xs;
        for (const auto& d : kit().draws) {
            EXPECT_EQ(d.image, game->bossHeartImage);
            EXPECT_EQ(d.y, 64);
            EXPECT_TRUE(d.transparent);
            xs.push_back(d.x);
        }
        EXPECT_EQ(xs, c.xs);
    }
}

}  // namespace
