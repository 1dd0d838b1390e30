// The editor panel of the stereo and dual guitar amp: knob k on side parameter k (PreAmp to High), the cabinet switch
// on side parameter 8, the side button (dual amp only) on the slot's shown side.
#include "effects/fxrackamp.h"

namespace
{
const FxFace faces[] = {{35, "Effects_Devices_GuitarAmp_png"}, {36, "Effects_Devices_DualGuitarAmp_png"}};

std::vector<FxWidget> rows()
{
    std::vector<FxWidget> r;
    // The knobs stand 60.5 px apart, each at the whole pixel left of its place.
    for (int k = 0; k < 8; ++k)
        r.push_back(fxKnob(k, 83 + (121 * k) / 2, 50, "GuitarAmp_Rotary_png", 65));
    r.push_back(fxSwitch(8, 578, 50, "GuitarAmp_Button_Up_png", "GuitarAmp_Button_Down_png"));
    r.push_back(
        fxSwitch(sideSwitch, 658, 20, "Effects_Devices_DualGuitarAmp_A_png", "Effects_Devices_DualGuitarAmp_B_png"));
    return r;
}
} // namespace

Cfxrackamp::Cfxrackamp() : FxPanel(faces, rows()) {}

int Cfxrackamp::sideFirst(int layer, int algorithm) const
{
    return hasSides(algorithm) && layer > 0 ? sideLength : 0;
}
