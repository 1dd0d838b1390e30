// The editor panel of the Dunmor compressor: side indexes 0 On, 1 Gain, 2 PeakRed, 3 Mode, 4 OutGain; the knobs show
// Gain, PeakRed and OutGain. The needle shares the slot's local VU element with the Halden compressor's.
#include "effects/fxdunmorcomp.h"

#include "effects/fxhaldencomp.h"
#include "images/ImageResources.h"

namespace
{
constexpr int stereoAlg = 51;
constexpr double vuScale = 34.1333;
constexpr int vuPositions = 22;
constexpr int vuRow = 3;

const FxFace faces[] = {{FxFace::anyAlgorithm, "DunmorCompressor_Background_png"}};

const FxWidget widgets[] = {
    fxKnob(1, 192, 103, "DunmorCompressor_LevelKnob_png", 64),
    fxKnob(2, 520, 103, "DunmorCompressor_LevelKnob_png", 64),
    fxKnob(4, 594, 36, "DunmorCompressor_LevelKnob_png", 64),
    fxNeedle(haldenVu, 334, 72, "DunmorCompressor_VU_png", 22),
    fxSwitch(0, 99, 128, "DunmorCompressor_SwitchDown_png", "DunmorCompressor_SwitchUp_png"),
    fxSwitch(3, 642, 128, "DunmorCompressor_SwitchDown_png", "DunmorCompressor_SwitchUp_png"),
    fxSwitch(sideSwitch, 74, 68, "DunmorCompressor_ALegend_png", "DunmorCompressor_BLegend_png"),
};
} // namespace

Cfxdunmorcomp::Cfxdunmorcomp() : FxVuPanel(faces, {std::begin(widgets), std::end(widgets)}, vuRow, vuScale, vuPositions)
{
}

int Cfxdunmorcomp::sideFirst(int layer, int algorithm) const
{
    return hasSides(algorithm) && layer > 0 ? sideLength : 0;
}

void Cfxdunmorcomp::paintOver(juce::Graphics& g)
{
    if (getAlgorithm() == stereoAlg)
        g.drawImageAt(corvel::getImage("DunmorCompressor_StereoLegend_png"), 74, 10);
}
