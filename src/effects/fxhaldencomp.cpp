// The editor panel of the Halden compressor. Side index 0 is the On switch's side, knobs 0-5 show side indexes 1-6
// (InGain, Thresh, Time, DCBias, OutGain, Balance). The stereo algorithm has one side; the M/S algorithm has one On
// (index 0) and the M set at 1-6, the S set at 7-12; the dual algorithm has side A at 0-6 and side B at 7-13.
#include "effects/fxhaldencomp.h"

#include "images/ImageResources.h"
#include "model/pfactory.h"

#include <cmath>

namespace
{
constexpr int stereoAlg = 48;
constexpr int midSideAlg = 49;
constexpr int dualAlg = 50;

constexpr double vuScale = 34.1333;
constexpr int vuPositions = 22;

const FxFace faces[] = {{FxFace::anyAlgorithm, "HaldenComp_Background_png"}};

// The On switch: the M/S algorithm's one switch serves both sets; the dual's side B has its own.
int onSwitchIndex(int, int layer, int alg)
{
    return alg == dualAlg && layer > 0 ? 7 : 0;
}

enum Row
{
    vuRow = 6,
    switchRow,
    sideRow,
    midSideRow,
};

const FxWidget widgets[] = {
    fxKnob(1, 307, 52, "HaldenComp_BigKnob_png", 64),
    fxKnob(2, 435, 52, "HaldenComp_BigKnob_png", 64),
    fxKnob(3, 545, 48, "HaldenComp_TimeKnob_png", 6),
    fxKnob(4, 408, 160, "HaldenComp_BiasKnob_png", 64),
    fxKnob(5, 651, 56, "HaldenComp_SmallKnob_png", 64),
    fxKnob(6, 537, 160, "HaldenComp_BiasKnob_png", 64),
    fxNeedle(haldenVu, 145, 61, "HaldenComp_VU_png", 22),
    fxSwitch(computedParam(onSwitchIndex, 0), 62, 80, "HaldenComp_SwitchDown_png", "HaldenComp_SwitchUp_png"),
    fxSwitch(sideSwitch, 18, 8, "HaldenComp_A_png", "HaldenComp_B_png"),
    fxSwitch(sideSwitch, 25, 10, "HaldenComp_Middle_png", "HaldenComp_Sides_png"),
};
} // namespace

int vintageVuPosition(int16_t value, double scale, int positions)
{
    const float level = static_cast<float>(value) * 0.000488f;
    const double n = std::trunc(static_cast<double>(level) * scale) + 1.0;
    return static_cast<int>(juce::jlimit(1.0, static_cast<double>(positions), n));
}

void FxVuPanel::meterChanged(const int16_t* block)
{
    Cparam* vu = getBound(needle);
    if (vu == nullptr || block == nullptr)
        return;
    const bool secondSide = hasSides(getAlgorithm()) && getLayer() > 0;
    vu->setInt(vintageVuPosition(block[secondSide ? 3 : 2], meterScale, needlePositions));
    refresh(vu);
}

Cfxhaldencomp::Cfxhaldencomp() : FxVuPanel(faces, {std::begin(widgets), std::end(widgets)}, vuRow, vuScale, vuPositions)
{
}

int Cfxhaldencomp::sideFirst(int layer, int algorithm) const
{
    if (layer <= 0)
        return 0;
    return algorithm == midSideAlg ? 6 : (algorithm == dualAlg ? 7 : 0);
}

Cparam* Cfxhaldencomp::paramFor(int row, const FxRef& ref) const
{
    if ((row == sideRow && getAlgorithm() != dualAlg) || (row == midSideRow && getAlgorithm() != midSideAlg))
        return nullptr;
    return FxPanel::paramFor(row, ref);
}

void Cfxhaldencomp::paintOver(juce::Graphics& g)
{
    switch (getAlgorithm())
    {
        case stereoAlg:
            g.drawImageAt(corvel::getImage("HaldenComp_Stereo_png"), 22, 164);
            break;
        case midSideAlg:
            g.drawImageAt(corvel::getImage("HaldenComp_MS_png"), 22, 173);
            break;
        case dualAlg:
            g.drawImageAt(corvel::getImage("HaldenComp_Dual_png"), 22, 173);
            break;
        default:
            break;
    }
}
