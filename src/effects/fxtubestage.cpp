// The editor panel of the stereo and dual tube stage: the drive row (Drive, Even, Odd, Gain, LoCut, HiCut) above the
// shelf row (LoGain, LoFreq, HiGain, HiFreq), knob k on side parameter k; the side button on the dual stage only.
#include "effects/fxtubestage.h"

namespace
{
const FxFace faces[] = {{37, "Effects_Devices_TubeStage_png"}, {38, "Effects_Devices_DualTubeStageOverdrive_png"}};

constexpr const char* knob = "TubeStage_Rotary_png";
constexpr int frames = 65;
const FxWidget widgets[] = {
    fxKnob(0, 125, 38, knob, frames),
    fxKnob(1, 200, 38, knob, frames),
    fxKnob(2, 275, 38, knob, frames),
    fxKnob(3, 350, 38, knob, frames),
    fxKnob(4, 500, 38, knob, frames),
    fxKnob(5, 575, 38, knob, frames),
    fxKnob(6, 350, 131, knob, frames),
    fxKnob(7, 425, 131, knob, frames),
    fxKnob(8, 500, 131, knob, frames),
    fxKnob(9, 575, 131, knob, frames),
    fxSwitch(sideSwitch, 40, 14, "Effects_Devices_DualTubeStageOverdrive_A_png",
             "Effects_Devices_DualTubeStageOverdrive_B_png"),
};
} // namespace

Cfxtubestage::Cfxtubestage() : FxPanel(faces, {std::begin(widgets), std::end(widgets)}) {}

int Cfxtubestage::sideFirst(int layer, int algorithm) const
{
    return hasSides(algorithm) && layer > 0 ? sideLength : 0;
}
