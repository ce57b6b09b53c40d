/*
 * Loads picture files and hands the cut rectangles or strip cells to the image set arrays that the
 * rows name by index, then sets the animation periods. A file that fails throws before its own
 * rows touch a target, but pictures from earlier files stay in place.
 */
#include "enemies/enemy_images.h"

#include <vector>

#include "kit/kit.h"

namespace {

constexpr int kCellSize = 32;

// The index is not checked: it must lie within the span the controller passes.
ImageSetArray& Target(std::span<ImageSetArray* const> targets, int index) {
    return *targets[static_cast<std::size_t>(index)];
}

void ApplyPeriods(std::span<const PeriodSetting> periods, std::span<ImageSetArray* const> targets) {
    for (const PeriodSetting& p : periods) Target(targets, p.target).SetPeriod(0, p.period);
}

}  // namespace

void LoadImageCuts(const ImageFileCuts& file, std::span<ImageSetArray* const> targets) {
    const int image = LoadImageFile(file.path);
    if (image == -1) throw kEnemyLoadFailure;
    for (const RegionCut& cut : file.cuts) {
        Target(targets, cut.target)
            .AddImage(0, CutImage(cut.x, cut.y, cut.width, cut.height, image));
    }
    ApplyPeriods(file.periods, targets);
}

void LoadStripCells(const ImageStripCells& strip, std::span<ImageSetArray* const> targets) {
    // The whole strip is loaded, even cells no row picks; each pick.cell must be below cellCount.
    std::vector<int> handles(static_cast<std::size_t>(strip.cellCount), -1);
    if (LoadImageStrip(strip.path, strip.cellCount, strip.cellCount, 1, kCellSize, kCellSize,
                       handles.data()) == -1) {
        throw kEnemyLoadFailure;
    }
    for (const StripCell& pick : strip.cells) {
        Target(targets, pick.target).AddImage(0, handles[static_cast<std::size_t>(pick.cell)]);
    }
    ApplyPeriods(strip.periods, targets);
}
