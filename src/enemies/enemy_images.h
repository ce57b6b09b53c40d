// Enemy pictures described as data: which rectangles of a file, or which cells
// of a strip, go into which image set array, and the animation periods.
#pragma once

#include <cstdint>
#include <span>

#include "actors/actor.h"

// What every enemy loader throws at the first file that does not load.
inline constexpr int kEnemyLoadFailure = -2;

// Every row names its image set array by an index into the `targets` the
// controller hands over; the pictures always go into set 0.
struct RegionCut {
    int target;
    int x, y, width, height;
};
struct StripCell {
    int target;
    int cell;
};
struct PeriodSetting {
    int target;
    std::uint32_t period;
};

// One image file and the rectangles cut out of it, in order.
struct ImageFileCuts {
    const char* path;
    std::span<const RegionCut> cuts;
    std::span<const PeriodSetting> periods;
};

// One strip of 32 by 32 cells in a single row, and the cells taken from it.
struct ImageStripCells {
    const char* path;
    int cellCount;
    std::span<const StripCell> cells;
    std::span<const PeriodSetting> periods;
};

// Each throws kEnemyLoadFailure when the file does not load.
void LoadImageCuts(const ImageFileCuts& file, std::span<ImageSetArray* const> targets);
void LoadStripCells(const ImageStripCells& strip, std::span<ImageSetArray* const> targets);
