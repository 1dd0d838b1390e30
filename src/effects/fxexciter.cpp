// The editor panel of the stereo and dual exciter: knob k on side parameter k (Tune, Peak, ZeroFill, Timbre,
// Harmonics, Mix), the solo switch on side parameter 6, the side button on the dual exciter only.
#include "effects/fxexciter.h"

namespace
{
const FxFace faces[] = {{33, "Effects_Devices_Exciter_png"}, {34, "Effects_Devices_DualExciter_png"}};

std::vector<FxWidget> rows()
{
    std::vector<FxWidget> r;
    for (int k = 0; k < 6; ++k)
        r.push_back(fxKnob(k, 174 + 87 * k, 38, "ExciterRotary_png", 65));
    r.push_back(fxSwitch(6, 100, 50, "Exciter_Switch_Off_png", "Exciter_Switch_On_png"));
    r.push_back(fxSwitch(sideSwitch, 44, 46, "Exciter_Label_A_png", "Exciter_Label_B_png"));
    return r;
}
} // namespace

Cfxexciter::Cfxexciter() : FxPanel(faces, rows()) {}

int Cfxexciter::sideFirst(int layer, int algorithm) const
{
    return hasSides(algorithm) && layer > 0 ? sideLength : 0;
}
