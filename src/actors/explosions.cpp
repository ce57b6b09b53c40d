/*
 * Runs explosions as actors without a mover: Load fills one image set per type, Spawn appends an
 * actor whose life counts down frames, and Update draws and ages it. Load must come first, since
 * drawing a missing or empty set aborts. FrameCount picks the cell, so an explosion can start
 * mid-strip.
 */
#include "actors/explosions.h"

#include <array>

#include "frame/sound_table.h"
#include "kit/kit.h"

namespace {

constexpr int kLoadFailure = -3;

// One row per explosion type; the type is also its image set.
struct ExplosionType {
    const char* path;
    int cells;
    int columns;
    int rows;
    int size;  // square cells
    unsigned period;
    int frames;  // how many Updates draw it
    int sound;
};
// A full cycle is cells * period counts of FrameCount: 4 * 6 = 24 for type 1, but 14 * 8 = 112 for
// type 2, more than its 84 frames.
constexpr std::array<ExplosionType, 3> kTypes = {{
    {"media\\bakuen.bmp", 4, 4, 1, 32, 4, 16, kSoundSmallExplosion},
    {"media\\bakuenj.bmp", 4, 4, 1, 48, 6, 48, kSoundExplosion},
    {"media\\bossbaku.bmp", 14, 8, 2, 96, 8, 84, kSoundExplosion},
}};
// At least the largest cell count above, as Load indexes its buffer up to that count.
constexpr int kMaxCells = 14;

}  // namespace

void Explosions::Load() {
    for (unsigned type = 0; type < kTypes.size(); ++type) {
        const ExplosionType& t = kTypes[type];
        std::array<int, kMaxCells> cells{};
        if (LoadImageStrip(t.path, t.cells, t.columns, t.rows, t.size, t.size, cells.data()) != 0) {
            throw kLoadFailure;
        }
        // Ascending types keep set and type equal, because a new index adds just one set.
        for (int i = 0; i < t.cells; ++i) explosionImages.AddImage(type, cells[i]);
        explosionImages.SetPeriod(type, t.period);
    }
}

void Explosions::Spawn(int type, float x, float y) {
    // A negative type wraps to a huge index, so at() throws for it too.
    const ExplosionType& t = kTypes.at(static_cast<std::size_t>(type));
    const Actor explosion{.x = x,
                          .y = y,
                          .images = &explosionImages,
                          .life = t.frames,
                          .width = t.size,
                          .height = t.size,
                          .timer = type};
    PlaySound(t.sound);
    explosionList.Append(explosion);
}

void Explosions::Update() {
    for (auto it = explosionList.begin(); it != explosionList.end();) {
        // Removed in the pass after its last frame, before anything is drawn.
        if (it->life <= 0) {
            it = explosionList.Unlink(it);
            continue;
        }
        DrawAnimated(static_cast<unsigned>(it->timer), explosionImages, static_cast<int>(it->x),
                     static_cast<int>(it->y));
        --it->life;
        ++it;
    }
}
