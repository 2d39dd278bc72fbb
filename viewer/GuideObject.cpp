#include "viewer/GuideObject.h"

namespace {

constexpr int kInitialCellCount = 20;
constexpr double kInitialSpacing = 5.0;
constexpr double kSmallestSpacing = 1e-8;
constexpr double kAxisWidth = 4.0;
constexpr double kGridWidth = 1.0;

}  // namespace

GuideObject::GuideObject() : cellCount_(kInitialCellCount), spacing_(kInitialSpacing) {
    axisLines_[0].pushLine({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0});
    axisLines_[1].pushLine({0.0, 0.0, 0.0}, {0.0, 1.0, 0.0});
    axisLines_[2].pushLine({0.0, 0.0, 0.0}, {0.0, 0.0, 1.0});

    axisModels_[0].setLineColor(1.0f, 0.0f, 0.0f);
    axisModels_[1].setLineColor(0.0f, 1.0f, 0.0f);
    axisModels_[2].setLineColor(0.0f, 0.0f, 1.0f);

    for (int k = 0; k < 3; ++k) {
        axisModels_[k].setShape(&axisLines_[k]);
        gridModels_[k].setShape(&gridLines_);
    }

    // The grid is built in XZ: model 1 lays (x, 0, z) at (x, -z, 0), model 2 at (0, -x, z).
    gridModels_[1].glAngle(0.0, fk_HalfPi, 0.0);
    gridModels_[2].glAngle(0.0, 0.0, fk_HalfPi);

    for (int k = 0; k < 3; ++k) {
        axisModels_[k].setWidth(kAxisWidth);
        gridModels_[k].setWidth(kGridWidth);
    }

    setSpacing(kInitialSpacing);
    setCellCount(kInitialCellCount);
}

void GuideObject::setSpacing(double spacing) {
    // Written so that NaN is ignored too: it would otherwise reach every model's scale.
    if (!(spacing >= kSmallestSpacing)) return;
    spacing_ = spacing;
    const int half = cellCount_ / 2;
    for (int k = 0; k < 3; ++k) {
        axisModels_[k].setScale(half * spacing_);
        gridModels_[k].setScale(spacing_);
    }
}

void GuideObject::setCellCount(int count) {
    if (count < 1) return;
    cellCount_ = count;
    const int half = count / 2;
    gridLines_.allClear(true);
    // A 64-bit counter: i runs up to and including count, which may be the largest int.
    for (long long i = 0; i <= count; ++i) {
        const double offset = double(i - half);  // x of the line parallel to Z
        const double z = double(half - i);       // z of the line parallel to X
        gridLines_.pushLine({offset, 0.0, double(half)}, {offset, 0.0, double(-half)});
        gridLines_.pushLine({double(-half), 0.0, z}, {double(half), 0.0, z});
    }
    // With one cell the half count is 0 and the kit refuses the scale, keeping the old one.
    for (int k = 0; k < 3; ++k) axisModels_[k].setScale(half * spacing_);
}

void GuideObject::addToScene(fk_Scene* scene, int flags) {
    if (scene == nullptr) return;
    const int bits[] = {GUIDE_AXIS_X, GUIDE_AXIS_Y, GUIDE_AXIS_Z};
    for (int k = 0; k < 3; ++k) {
        if ((flags & bits[k]) != 0) scene->entryModel(&axisModels_[k]);
    }
    const int gridBits[] = {GUIDE_GRID_XZ, GUIDE_GRID_XY, GUIDE_GRID_YZ};
    for (int k = 0; k < 3; ++k) {
        if ((flags & gridBits[k]) != 0) scene->entryModel(&gridModels_[k]);
    }
}
